#pragma once

#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>

namespace Foundation {

/// Resizing, re-encoding, saving and composing of textures on the CPU, on the calling thread. Sources must be
/// readable (keep their CPU pixels); a source that is not, or a bad size, logs an error and answers null (false).
/// Use on the main thread, like every texture.
class TextureScale
{
public:
    /// A new ARGB32 texture of the target size without mip levels, sampling the source bilinearly at
    /// (x / targetWidth, y / targetHeight); uploaded.
    static std::shared_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D& source, int targetWidth,
                                                           int targetHeight);
    /// Bilinear enlargement by whole-number factors per axis (targetWidth / width, truncated; a target smaller than
    /// the source on an axis keeps factor 1 there, with a warning). Not uploaded.
    static std::shared_ptr<engine::Texture2D> ScaleTextureBilinear(const engine::Texture2D& source, int targetWidth,
                                                                   int targetHeight);
    /// Writes the PNG of DeCompress(t) to `path`, replacing any file there; false (logged) on failure.
    static bool SaveTexture(const engine::Texture2D& t, const std::filesystem::path& path);
    /// A readable copy in the default format, uploaded: drawn through a temporary render target and read back when
    /// a renderer runs, a copy of the CPU pixels with the null renderer or none.
    static std::shared_ptr<engine::Texture2D> DeCompress(const engine::Texture2D& source);
    /// A new texture of the same size in `newFormat` without mip levels, holding the source's pixels; uploaded.
    static std::shared_ptr<engine::Texture2D> ChangeFormat(const engine::Texture2D& source,
                                                           engine::TextureFormat newFormat);
    /// A new RGBA32 texture without mip levels: the big texture with the small one centred on it. With `alpha` the
    /// small texture's block replaces the big one's wholesale, transparent pixels included; without, only its pixels
    /// whose alpha is not 0 replace. Parts of the small texture beyond the big one are left out. Uploaded.
    static std::shared_ptr<engine::Texture2D> ComplexTwoTextures(const engine::Texture2D& big,
                                                                 const engine::Texture2D& small, bool alpha);
};

} // namespace Foundation
