#include "core/textures/TextureScale.h"

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Foundation {

namespace {

bool CheckSource(const engine::Texture2D& source, const char* caller)
{
    if (!source.IsReadable()) {
        engine::Log::Error(std::string("TextureScale.") + caller + ": the texture '" + source.Name() +
                           "' is not readable (its CPU pixels were dropped).");
        return false;
    }
    return true;
}

bool CheckSize(int width, int height, const char* caller)
{
    if (width < 1 || height < 1) {
        engine::Log::Error(std::string("TextureScale.") + caller + ": the target size " + std::to_string(width) +
                           " x " + std::to_string(height) + " is not at least 1 x 1.");
        return false;
    }
    return true;
}

// The whole-number enlargement factor of one axis; a target below the source keeps factor 1.
int Factor(int target, int size, const char* axis)
{
    const int factor = target / size;
    if (factor < 1) {
        engine::Log::Warning(std::string("TextureScale.ScaleTextureBilinear: the target ") + axis + " " +
                             std::to_string(target) + " is below the source's " + std::to_string(size) +
                             "; that axis keeps its size.");
        return 1;
    }
    return factor;
}

} // namespace

std::shared_ptr<engine::Texture2D> TextureScale::ScaleTexture(const engine::Texture2D& source, int targetWidth,
                                                              int targetHeight)
{
    if (!CheckSource(source, "ScaleTexture") || !CheckSize(targetWidth, targetHeight, "ScaleTexture")) {
        return nullptr;
    }
    auto result = std::make_shared<engine::Texture2D>(targetWidth, targetHeight, engine::TextureFormat::ARGB32, false);
    std::vector<engine::Color> pixels(static_cast<size_t>(targetWidth) * targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        for (int x = 0; x < targetWidth; ++x) {
            pixels[static_cast<size_t>(y) * targetWidth + x] =
                source.GetPixelBilinear(static_cast<float>(x) / static_cast<float>(targetWidth),
                                        static_cast<float>(y) / static_cast<float>(targetHeight));
        }
    }
    result->SetPixels(pixels);
    result->Apply();
    return result;
}

std::shared_ptr<engine::Texture2D> TextureScale::ScaleTextureBilinear(const engine::Texture2D& source, int targetWidth,
                                                                      int targetHeight)
{
    if (!CheckSource(source, "ScaleTextureBilinear")) {
        return nullptr;
    }
    const int w = source.Width();
    const int h = source.Height();
    const int fx = Factor(targetWidth, w, "width");
    const int fy = Factor(targetHeight, h, "height");
    const int outWidth = fx * w;
    const int outHeight = fy * h;
    auto result = std::make_shared<engine::Texture2D>(outWidth, outHeight);
    const std::span<const engine::Color32> src = source.RawPixels();
    auto pixel = [&](int x, int y) { return engine::Color(src[static_cast<size_t>(y) * w + x]); };
    std::vector<engine::Color> pixels(static_cast<size_t>(outWidth) * outHeight);
    for (int y = 0; y < outHeight; ++y) {
        const float sy = static_cast<float>(y) / static_cast<float>(fy);
        const int y0 = std::min(static_cast<int>(std::floor(sy)), h - 1);
        const int y1 = std::min(y0 + 1, h - 1);
        const float ty = sy - static_cast<float>(y0);
        for (int x = 0; x < outWidth; ++x) {
            const float sx = static_cast<float>(x) / static_cast<float>(fx);
            const int x0 = std::min(static_cast<int>(std::floor(sx)), w - 1);
            const int x1 = std::min(x0 + 1, w - 1);
            const float tx = sx - static_cast<float>(x0);
            const engine::Color c = pixel(x0, y0) * ((1.0f - tx) * (1.0f - ty)) + pixel(x1, y0) * (tx * (1.0f - ty)) +
                                    pixel(x0, y1) * ((1.0f - tx) * ty) + pixel(x1, y1) * (tx * ty);
            pixels[static_cast<size_t>(y) * outWidth + x] =
                engine::Color(engine::Mathf::Clamp01(c.r), engine::Mathf::Clamp01(c.g), engine::Mathf::Clamp01(c.b),
                              engine::Mathf::Clamp01(c.a));
        }
    }
    result->SetPixels(pixels);
    return result;
}

bool TextureScale::SaveTexture(const engine::Texture2D& t, const std::filesystem::path& path)
{
    std::shared_ptr<engine::Texture2D> readable = DeCompress(t);
    if (!readable) {
        return false;
    }
    const std::vector<uint8_t> png = readable->EncodeToPNG();
    if (png.empty()) {
        engine::Log::Error("TextureScale.SaveTexture: the texture could not be encoded as PNG for " + path.string() +
                           ".");
        return false;
    }
    return engine::WriteImageFile(path, png);
}

std::shared_ptr<engine::Texture2D> TextureScale::DeCompress(const engine::Texture2D& source)
{
    const int w = source.Width();
    const int h = source.Height();
    auto result = std::make_shared<engine::Texture2D>(w, h);
    engine::RenderSystem* renderer = engine::RenderSystem::Current();
    if (renderer == nullptr || renderer->IsNull()) {
        // Without a renderer to draw through, the CPU pixels are the picture.
        if (!CheckSource(source, "DeCompress")) {
            return nullptr;
        }
        result->SetPixels32(source.GetPixels32());
        result->Apply();
        return result;
    }
    std::shared_ptr<engine::RenderTexture> target = engine::RenderTexture::GetTemporary(w, h, 0);
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    const bool drawn = engine::Graphics::Blit(&source, target.get());
    engine::RenderTexture::SetActive(target.get());
    if (drawn) {
        result->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    }
    result->Apply();
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexture::ReleaseTemporary(target);
    if (!drawn) {
        engine::Log::Error("TextureScale.DeCompress: the texture '" + source.Name() + "' could not be drawn.");
        return nullptr;
    }
    return result;
}

std::shared_ptr<engine::Texture2D> TextureScale::ChangeFormat(const engine::Texture2D& source,
                                                              engine::TextureFormat newFormat)
{
    if (!CheckSource(source, "ChangeFormat")) {
        return nullptr;
    }
    auto result = std::make_shared<engine::Texture2D>(source.Width(), source.Height(), newFormat, false);
    result->SetPixels32(source.GetPixels32());
    result->Apply();
    return result;
}

std::shared_ptr<engine::Texture2D> TextureScale::ComplexTwoTextures(const engine::Texture2D& big,
                                                                    const engine::Texture2D& small, bool alpha)
{
    if (!CheckSource(big, "ComplexTwoTextures") || !CheckSource(small, "ComplexTwoTextures")) {
        return nullptr;
    }
    const int bw = big.Width();
    const int bh = big.Height();
    const int sw = small.Width();
    const int sh = small.Height();
    std::vector<engine::Color32> pixels = big.GetPixels32();
    const std::span<const engine::Color32> inset = small.RawPixels();
    const int x0 = bw / 2 - sw / 2;
    const int y0 = bh / 2 - sh / 2;
    for (int j = 0; j < sh; ++j) {
        const int y = y0 + j;
        if (y < 0 || y >= bh) {
            continue;
        }
        for (int i = 0; i < sw; ++i) {
            const int x = x0 + i;
            if (x < 0 || x >= bw) {
                continue;
            }
            const engine::Color32 c = inset[static_cast<size_t>(j) * sw + i];
            if (alpha || c.a != 0) {
                pixels[static_cast<size_t>(y) * bw + x] = c;
            }
        }
    }
    auto result = std::make_shared<engine::Texture2D>(bw, bh, engine::TextureFormat::RGBA32, false);
    result->SetPixels32(pixels);
    result->Apply();
    return result;
}

} // namespace Foundation
