#include "core/textures/TextureScaleThread.h"

#include "engine/base/Color32.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Foundation {

namespace {

// The working state of one run: read-only source, destination rows written by disjoint bands.
struct ScaleRun
{
    std::span<const engine::Color32> texColors;
    std::vector<engine::Color32> newColors;
    int w = 0;
    int h = 0;
    float ratioX = 0.0f;
    float ratioY = 0.0f;
    int w2 = 0;
    engine::Color tint;
};

void PointBand(ScaleRun& run, int start, int end)
{
    const int last = static_cast<int>(run.texColors.size()) - 1;
    for (int y = start; y < end; ++y) {
        const int thisY = static_cast<int>(run.ratioY * static_cast<float>(y)) * run.w;
        const int yw = y * run.w2;
        for (int x = 0; x < run.w2; ++x) {
            int index = static_cast<int>(static_cast<float>(thisY) + static_cast<float>(x) * run.ratioX);
            index = std::clamp(index, 0, last);
            run.newColors[yw + x] = engine::Color32(engine::Color(run.texColors[index]) * run.tint);
        }
    }
}

void BilinearBand(ScaleRun& run, int start, int end)
{
    const std::span<const engine::Color32> src = run.texColors;
    const int w = run.w;
    for (int y = start; y < end; ++y) {
        const float sy = static_cast<float>(y) * run.ratioY;
        const int yFloor = std::min(static_cast<int>(std::floor(sy)), run.h - 1);
        // A source one pixel high repeats its row.
        const int yNext = std::min(yFloor + 1, run.h - 1);
        const float yLerp = sy - static_cast<float>(yFloor);
        const int y1 = yFloor * w;
        const int y2 = yNext * w;
        const int yw = y * run.w2;
        for (int x = 0; x < run.w2; ++x) {
            const float sx = static_cast<float>(x) * run.ratioX;
            const int xFloor = std::min(static_cast<int>(std::floor(sx)), w - 1);
            const int xNext = std::min(xFloor + 1, w - 1);
            const float xLerp = sx - static_cast<float>(xFloor);
            const engine::Color top = TextureScaleThread::ColorLerpUnclamped(src[y1 + xFloor], src[y1 + xNext], xLerp);
            const engine::Color bottom =
                TextureScaleThread::ColorLerpUnclamped(src[y2 + xFloor], src[y2 + xNext], xLerp);
            run.newColors[yw + x] =
                engine::Color32(TextureScaleThread::ColorLerpUnclamped(top, bottom, yLerp) * run.tint);
        }
    }
}

} // namespace

std::shared_ptr<engine::Texture2D> TextureScaleThread::Point(const engine::Texture2D& tex, int newWidth, int newHeight,
                                                             const engine::Color& color)
{
    return ThreadedScale(tex, newWidth, newHeight, color, false);
}

std::shared_ptr<engine::Texture2D> TextureScaleThread::Bilinear(const engine::Texture2D& tex, int newWidth,
                                                                int newHeight, const engine::Color& color)
{
    return ThreadedScale(tex, newWidth, newHeight, color, true);
}

engine::Color TextureScaleThread::ColorLerpUnclamped(const engine::Color& c1, const engine::Color& c2, float value)
{
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value, c1.b + (c2.b - c1.b) * value,
            c1.a + (c2.a - c1.a) * value};
}

int TextureScaleThread::ProcessorCount()
{
    if (const int forced = processorOverride_.load(); forced > 0) {
        return forced;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void TextureScaleThread::SetProcessorCount(int count)
{
    processorOverride_.store(std::max(0, count));
}

std::shared_ptr<engine::Texture2D> TextureScaleThread::ThreadedScale(const engine::Texture2D& tex, int newWidth,
                                                                     int newHeight, const engine::Color& color,
                                                                     bool useBilinear)
{
    if (newWidth < 1 || newHeight < 1) {
        engine::Log::Error("TextureScaleThread: the target size " + std::to_string(newWidth) + " x " +
                           std::to_string(newHeight) + " is not at least 1 x 1.");
        return nullptr;
    }
    if (!tex.IsReadable()) {
        engine::Log::Error("TextureScaleThread: the texture '" + tex.Name() +
                           "' is not readable (its CPU pixels were dropped).");
        return nullptr;
    }
    ScaleRun run;
    run.texColors = tex.RawPixels();
    run.newColors.resize(static_cast<size_t>(newWidth) * newHeight);
    run.w = tex.Width();
    run.h = tex.Height();
    run.w2 = newWidth;
    run.tint = color;
    if (useBilinear) {
        run.ratioX = static_cast<float>(run.w - 1) / static_cast<float>(newWidth);
        run.ratioY = static_cast<float>(run.h - 1) / static_cast<float>(newHeight);
    } else {
        run.ratioX = static_cast<float>(run.w) / static_cast<float>(newWidth);
        run.ratioY = static_cast<float>(run.h) / static_cast<float>(newHeight);
    }
    auto band = [&run, useBilinear](int start, int end) {
        if (useBilinear) {
            BilinearBand(run, start, end);
        } else {
            PointBand(run, start, end);
        }
    };

    const int n = std::min(ProcessorCount(), newHeight);
    if (n > 1) {
        const int slice = newHeight / n;
        std::vector<std::thread> threads;
        threads.reserve(n - 1);
        for (int i = 0; i < n - 1; ++i) {
            const int start = i * slice;
            const int end = (i + 1) * slice;
            try {
                threads.emplace_back(band, start, end);
                threadsStarted_.fetch_add(1);
            } catch (const std::system_error& e) {
                // No thread to spare: the calling thread does the band itself.
                engine::Log::Warning(std::string("TextureScaleThread: a band thread could not start (") + e.what() +
                                     "); the calling thread scales its rows.");
                band(start, end);
            }
        }
        band((n - 1) * slice, newHeight);
        for (std::thread& thread : threads) {
            thread.join();
        }
    } else {
        band(0, newHeight);
    }

    auto result = std::make_shared<engine::Texture2D>(newWidth, newHeight);
    result->SetPixels32(run.newColors);
    result->Apply();
    return result;
}

} // namespace Foundation
