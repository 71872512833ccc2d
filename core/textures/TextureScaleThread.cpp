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

// Byte channels as floats, exactly as Color32 converts them (channel / 255).
struct ChannelTable
{
    float value[256];
    ChannelTable()
    {
        for (int i = 0; i < 256; ++i) {
            value[i] = static_cast<float>(i) / 255.0f;
        }
    }
};
const ChannelTable kChannels;

inline engine::Color ToColor(const engine::Color32& c)
{
    return {kChannels.value[c.r], kChannels.value[c.g], kChannels.value[c.b], kChannels.value[c.a]};
}

// The nearest byte of a channel, halves to even, as Color32 rounds. Adding and taking away 1.5 x 2^23 leaves the
// float rounded to a whole number in the default rounding mode, without a library call.
inline uint8_t ToByte(float channel)
{
    constexpr float kRound = 12582912.0f;
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint8_t>(static_cast<int>((scaled + kRound) - kRound));
}

inline engine::Color32 ToColor32(const engine::Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

inline engine::Color Lerp(const engine::Color& c1, const engine::Color& c2, float value)
{
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value, c1.b + (c2.b - c1.b) * value,
            c1.a + (c2.a - c1.a) * value};
}

void PointBand(ScaleRun& run, int start, int end)
{
    const engine::Color32* src = run.texColors.data();
    engine::Color32* dst = run.newColors.data();
    const int last = static_cast<int>(run.texColors.size()) - 1;
    const int w = run.w;
    const int w2 = run.w2;
    const float ratioX = run.ratioX;
    const float ratioY = run.ratioY;
    const engine::Color tint = run.tint;
    for (int y = start; y < end; ++y) {
        const int thisY = static_cast<int>(ratioY * static_cast<float>(y)) * w;
        engine::Color32* out = dst + static_cast<size_t>(y) * w2;
        for (int x = 0; x < w2; ++x) {
            const int index =
                std::clamp(static_cast<int>(static_cast<float>(thisY) + static_cast<float>(x) * ratioX), 0, last);
            out[x] = ToColor32(ToColor(src[index]) * tint);
        }
    }
}

void BilinearBand(ScaleRun& run, int start, int end)
{
    // Locals, so that the byte stores into the destination cannot make the compiler reload the run's fields.
    const engine::Color32* src = run.texColors.data();
    engine::Color32* dst = run.newColors.data();
    const int w = run.w;
    const int h = run.h;
    const int w2 = run.w2;
    const float ratioX = run.ratioX;
    const float ratioY = run.ratioY;
    const engine::Color tint = run.tint;
    for (int y = start; y < end; ++y) {
        const float sy = static_cast<float>(y) * ratioY;
        // Samples are never negative, so truncation is the floor.
        const int yFloor = std::min(static_cast<int>(sy), h - 1);
        // A source one pixel high repeats its row.
        const int yNext = std::min(yFloor + 1, h - 1);
        const float yLerp = sy - static_cast<float>(yFloor);
        const engine::Color32* row1 = src + static_cast<size_t>(yFloor) * w;
        const engine::Color32* row2 = src + static_cast<size_t>(yNext) * w;
        engine::Color32* out = dst + static_cast<size_t>(y) * w2;
        for (int x = 0; x < w2; ++x) {
            const float sx = static_cast<float>(x) * ratioX;
            const int xFloor = std::min(static_cast<int>(sx), w - 1);
            // A source one pixel wide repeats its column.
            const int xNext = std::min(xFloor + 1, w - 1);
            const float xLerp = sx - static_cast<float>(xFloor);
            const engine::Color top = Lerp(ToColor(row1[xFloor]), ToColor(row1[xNext]), xLerp);
            const engine::Color bottom = Lerp(ToColor(row2[xFloor]), ToColor(row2[xNext]), xLerp);
            out[x] = ToColor32(Lerp(top, bottom, yLerp) * tint);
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
    return Lerp(c1, c2, value);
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

    auto result = engine::Texture2D::FromPixels(newWidth, newHeight, std::move(run.newColors));
    result->Apply();
    return result;
}

} // namespace Foundation
