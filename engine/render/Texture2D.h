#pragma once

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Pixel formats of CPU textures. Pixels are kept as 8-bit RGBA in memory; the format decides which channels
/// are stored (the others read as in the table) and how the texture is uploaded.
///
/// | format  | stored | reads back as |
/// |---------|--------|---------------|
/// | RGBA32, ARGB32 | r g b a | as stored |
/// | RGB24   | r g b  | a = 1 |
/// | Alpha8  | a      | r = g = b = 1 (white with coverage, as font atlases want) |
/// | R8      | r      | g = b = 0, a = 1 |
enum class TextureFormat
{
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    R8 = 63,
};
ENGINE_ENUM_NAMES(TextureFormat, Alpha8, RGB24, RGBA32, ARGB32, R8)

/// A texture with CPU pixels: decoded from PNG or JPEG, edited pixel by pixel and uploaded with Apply. Rows run
/// from the bottom (y = 0) up, as screen pixels do. Loaded with Resources::Load<Texture2D>("Textures/x") from
/// "Textures/x.png". Like every render object, use it on the main thread (its GPU copy lives in the GL context).
class Texture2D : public Texture
{
public:
    /// A texture of the given size, all pixels transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    /// A copy with its own pixels (not uploaded yet).
    Texture2D(const Texture2D& other);

    /// A texture holding `pixels` (width x height of them, row by row from the bottom), taken over without a copy when
    /// the format stores all four channels; null (logged) when the count does not match the size. Not uploaded.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<Color32> pixels,
                                                 TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    /// A texture decoded from a PNG or JPEG file; null (with an error in the log) when it cannot be read.
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& file);
    /// 1x1 textures the renderer uses for missing textures.
    static const std::shared_ptr<Texture2D>& WhiteTexture();
    static const std::shared_ptr<Texture2D>& BlackTexture();
    static const std::shared_ptr<Texture2D>& GrayTexture();

    /// Replaces size and pixels with a decoded PNG or JPEG image (RGBA32 for PNG, RGB24 for JPEG). False, with an
    /// error in the log and the texture unchanged, when the data is not an image. The result is uploaded.
    bool LoadImage(std::span<const uint8_t> data, bool markNonReadable = false);

    /// The pixel format.
    TextureFormat Format() const { return format_; }
    /// Number of mipmap levels the uploaded texture has (1 without a mip chain).
    int MipmapCount() const;
    /// Whether the CPU pixels are kept (false after Apply(..., true)).
    bool IsReadable() const { return readable_; }

    /// The pixel at (x, y); outside the texture the wrap mode decides (clamped or repeated).
    Color GetPixel(int x, int y) const;
    /// Bilinear sample at normalised coordinates (texel centres at (i + 0.5) / width); the wrap mode applies.
    Color GetPixelBilinear(float u, float v) const;
    /// Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    /// A block of pixels, row by row from its bottom; parts outside the texture are an error (empty result).
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    /// Every pixel as bytes.
    std::vector<Color32> GetPixels32() const;
    /// The stored bytes, row by row from the bottom (read-only view for fast code).
    std::span<const Color32> RawPixels() const { return pixels_; }

    /// Sets one pixel (ignored outside the texture).
    void SetPixel(int x, int y, const Color& color);
    /// Sets every pixel; the count must be width x height.
    void SetPixels(std::span<const Color> colors);
    /// Sets a block of pixels; the block must lie inside the texture.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    /// Sets every pixel from bytes; the count must be width x height.
    void SetPixels32(std::span<const Color32> colors);
    /// Sets a block of pixels from bytes.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);

    /// Changes the size (and format), clearing the pixels to transparent black. False for sizes below 1.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

    /// Sends the pixels to the renderer (mipmaps rebuilt when asked); with `makeNoLongerReadable` the CPU copy is
    /// dropped afterwards.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    /// Copies a rectangle of the active render target (RenderTexture::Active(), or the screen when none) into
    /// this texture at (destX, destY). Needs a render system; parts outside either image are skipped.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    /// PNG file bytes (empty when the texture is not readable).
    std::vector<uint8_t> EncodeToPNG() const;
    /// JPEG file bytes at quality 1 to 100 (empty when the texture is not readable).
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    // --- for render devices ---
    /// Grows with every Apply.
    uint32_t ContentVersion() const { return contentVersion_; }
    /// Whether the last Apply asked for mipmaps.
    bool WantsMipmaps() const { return mipChain_ && mipmapsRequested_; }
    /// Whether the texture has a mip chain.
    bool HasMipChain() const { return mipChain_; }
    /// Called by a device after an upload: drops the CPU pixels of a texture made non-readable.
    void ReleasePixels() const;

private:
    bool CheckReadable(const char* what) const;
    Color32 Quantize(const Color32& c) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = true;
    bool mipmapsRequested_ = true;
    bool readable_ = true;
    uint32_t contentVersion_ = 0;
    mutable std::vector<Color32> pixels_;
};

/// Writes bytes to a file, replacing it; false with an error in the log on failure.
bool WriteImageFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

} // namespace engine
