#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace engine {

namespace {

int WrapCoord(int i, int size, TextureWrapMode mode)
{
    switch (mode) {
    case TextureWrapMode::Repeat: {
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Mirror: {
        int period = size * 2;
        int m = i % period;
        if (m < 0) {
            m += period;
        }
        return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Clamp:
    default:
        return std::clamp(i, 0, size - 1);
    }
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : format_(format), mipChain_(mipChain)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    if (width < 1 || height < 1) {
        Log::Error("Texture2D: a texture needs a size of at least 1 x 1 (asked for " + std::to_string(width) + " x " +
                   std::to_string(height) + ").");
    }
    pixels_.assign(static_cast<size_t>(width_) * height_, Quantize(Color32(0, 0, 0, 0)));
}

Texture2D::Texture2D(const Texture2D& other)
    : Texture(other), format_(other.format_), mipChain_(other.mipChain_), mipmapsRequested_(other.mipmapsRequested_),
      readable_(other.readable_), pixels_(other.pixels_)
{
    SetName(other.Name());
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<Color32> pixels,
                                                 TextureFormat format, bool mipChain)
{
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("Texture2D::FromPixels: " + std::to_string(pixels.size()) + " pixels do not make a texture of " +
                   std::to_string(width) + " x " + std::to_string(height) + ".");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1, format, mipChain);
    texture->width_ = width;
    texture->height_ = height;
    if (format != TextureFormat::RGBA32 && format != TextureFormat::ARGB32) {
        for (Color32& c : pixels) {
            c = texture->Quantize(c);
        }
    }
    texture->pixels_ = std::move(pixels);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Texture2D: cannot open '" + file.string() + "'.");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->SetName(file.stem().string());
    if (!texture->LoadImage(bytes)) {
        Log::Error("Texture2D: '" + file.string() + "' is not a PNG or JPEG image.");
        return nullptr;
    }
    return texture;
}

namespace {
std::shared_ptr<Texture2D> MakeSolid(const char* name, Color32 c)
{
    auto t = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    t->SetName(name);
    t->SetPixels32(std::span<const Color32>(&c, 1));
    t->Apply(false);
    return t;
}
} // namespace

const std::shared_ptr<Texture2D>& Texture2D::WhiteTexture()
{
    static const std::shared_ptr<Texture2D> t = MakeSolid("white", Color32(255, 255, 255, 255));
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::BlackTexture()
{
    static const std::shared_ptr<Texture2D> t = MakeSolid("black", Color32(0, 0, 0, 255));
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::GrayTexture()
{
    static const std::shared_ptr<Texture2D> t = MakeSolid("grey", Color32(128, 128, 128, 255));
    return t;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, bool markNonReadable)
{
    if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("Texture2D::LoadImage: no image data.");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &channels, 4);
    if (!decoded) {
        Log::Error(std::string("Texture2D::LoadImage: cannot decode the image (") + stbi_failure_reason() + ").");
        return false;
    }
    const bool isJpeg = data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    width_ = w;
    height_ = h;
    format_ = isJpeg ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    pixels_.resize(static_cast<size_t>(w) * h);
    // Image files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row = decoded + static_cast<size_t>(h - 1 - y) * w * 4;
        Color32* out = pixels_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            out[x] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
        }
    }
    stbi_image_free(decoded);
    readable_ = true;
    Apply(true, markNonReadable);
    return true;
}

int Texture2D::MipmapCount() const
{
    if (!mipChain_) {
        return 1;
    }
    int levels = 1;
    for (int size = std::max(width_, height_); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

Color32 Texture2D::Quantize(const Color32& c) const
{
    switch (format_) {
    case TextureFormat::RGB24:
        return {c.r, c.g, c.b, 255};
    case TextureFormat::Alpha8:
        return {255, 255, 255, c.a};
    case TextureFormat::R8:
        return {c.r, 0, 0, 255};
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    default:
        return c;
    }
}

bool Texture2D::CheckReadable(const char* what) const
{
    if (!readable_) {
        Log::Error(std::string("Texture2D::") + what + ": texture '" + Name() +
                   "' is not readable (its pixels were released by Apply); read it back through a render texture.");
        return false;
    }
    return true;
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (!CheckReadable("GetPixel")) {
        return Color::clear;
    }
    int px = WrapCoord(x, width_, GetWrapMode());
    int py = WrapCoord(y, height_, GetWrapMode());
    return pixels_[static_cast<size_t>(py) * width_ + px];
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    if (!CheckReadable("GetPixelBilinear")) {
        return Color::clear;
    }
    if (!std::isfinite(u) || !std::isfinite(v)) {
        return Color::clear;
    }
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    const TextureWrapMode wrap = GetWrapMode();
    const int x0 = WrapCoord(static_cast<int>(x0f), width_, wrap);
    const int x1 = WrapCoord(static_cast<int>(x0f) + 1, width_, wrap);
    const int y0 = WrapCoord(static_cast<int>(y0f), height_, wrap);
    const int y1 = WrapCoord(static_cast<int>(y0f) + 1, height_, wrap);
    auto at = [this](int x, int y) -> Color { return pixels_[static_cast<size_t>(y) * width_ + x]; };
    Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), tx);
    Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color> Texture2D::GetPixels() const
{
    if (!CheckReadable("GetPixels")) {
        return {};
    }
    return std::vector<Color>(pixels_.begin(), pixels_.end());
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const
{
    if (!CheckReadable("GetPixels")) {
        return {};
    }
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_) {
        Log::Error("Texture2D::GetPixels: the block lies outside the texture '" + Name() + "'.");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
    for (int row = 0; row < blockHeight; ++row) {
        const Color32* src = pixels_.data() + static_cast<size_t>(y + row) * width_ + x;
        for (int col = 0; col < blockWidth; ++col) {
            out.push_back(src[col]);
        }
    }
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const
{
    if (!CheckReadable("GetPixels32")) {
        return {};
    }
    return pixels_;
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    if (!CheckReadable("SetPixel") || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<size_t>(y) * width_ + x] = Quantize(Color32(color));
}

void Texture2D::SetPixels(std::span<const Color> colors)
{
    SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors)
{
    if (!CheckReadable("SetPixels")) {
        return;
    }
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_ ||
        colors.size() != static_cast<size_t>(blockWidth) * blockHeight) {
        Log::Error("Texture2D::SetPixels: the block does not fit texture '" + Name() +
                   "' or the number of colours does not match it.");
        return;
    }
    for (int row = 0; row < blockHeight; ++row) {
        Color32* dst = pixels_.data() + static_cast<size_t>(y + row) * width_ + x;
        const Color* src = colors.data() + static_cast<size_t>(row) * blockWidth;
        for (int col = 0; col < blockWidth; ++col) {
            dst[col] = Quantize(Color32(src[col]));
        }
    }
}

void Texture2D::SetPixels32(std::span<const Color32> colors)
{
    SetPixels32(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors)
{
    if (!CheckReadable("SetPixels32")) {
        return;
    }
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_ ||
        colors.size() != static_cast<size_t>(blockWidth) * blockHeight) {
        Log::Error("Texture2D::SetPixels32: the block does not fit texture '" + Name() +
                   "' or the number of colours does not match it.");
        return;
    }
    for (int row = 0; row < blockHeight; ++row) {
        Color32* dst = pixels_.data() + static_cast<size_t>(y + row) * width_ + x;
        const Color32* src = colors.data() + static_cast<size_t>(row) * blockWidth;
        for (int col = 0; col < blockWidth; ++col) {
            dst[col] = Quantize(src[col]);
        }
    }
}

bool Texture2D::Reinitialize(int width, int height)
{
    return Reinitialize(width, height, format_, mipChain_);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain)
{
    if (width < 1 || height < 1) {
        Log::Error("Texture2D::Reinitialize: a texture needs a size of at least 1 x 1.");
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    readable_ = true;
    pixels_.assign(static_cast<size_t>(width) * height, Quantize(Color32(0, 0, 0, 0)));
    return true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (!readable_) {
        Log::Error("Texture2D::Apply: texture '" + Name() + "' is not readable; it has no pixels to upload.");
        return;
    }
    mipmapsRequested_ = updateMipmaps;
    ++contentVersion_;
    if (RenderSystem* rs = RenderSystem::Current()) {
        rs->Device().UploadTexture(*this);
    }
    if (makeNoLongerReadable) {
        readable_ = false;
        // Without a device the pixels wait for the first upload, which releases them.
        if (RenderSystem::Current()) {
            ReleasePixels();
        }
    }
}

void Texture2D::ReleasePixels() const
{
    if (!readable_) {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps)
{
    if (!CheckReadable("ReadPixels")) {
        return;
    }
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Log::Error("Texture2D::ReadPixels: there is no renderer to read from.");
        return;
    }
    RenderTexture* active = RenderTexture::Active();
    const int srcW = active ? active->Width() : rs->Device().ScreenWidth();
    const int srcH = active ? active->Height() : rs->Device().ScreenHeight();
    int sx = static_cast<int>(std::floor(source.x));
    int sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(source.width);
    int h = static_cast<int>(source.height);
    // Clip against the source image and this texture.
    if (sx < 0) {
        w += sx;
        destX -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        destY -= sy;
        sy = 0;
    }
    if (destX < 0) {
        w += destX;
        sx -= destX;
        destX = 0;
    }
    if (destY < 0) {
        h += destY;
        sy -= destY;
        destY = 0;
    }
    w = std::min({w, srcW - sx, width_ - destX});
    h = std::min({h, srcH - sy, height_ - destY});
    if (w <= 0 || h <= 0) {
        Log::Warning("Texture2D::ReadPixels: the rectangle lies outside the render target or the texture.");
        return;
    }
    std::vector<Color32> block;
    if (!rs->Device().ReadPixels(active, RectInt(sx, sy, w, h), block)) {
        return;
    }
    SetPixels32(destX, destY, w, h, block);
    mipmapsRequested_ = recalculateMipMaps;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const
{
    if (!CheckReadable("EncodeToPNG")) {
        return {};
    }
    const bool alpha = format_ != TextureFormat::RGB24 && format_ != TextureFormat::R8;
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> top(static_cast<size_t>(width_) * height_ * channels);
    for (int y = 0; y < height_; ++y) {
        const Color32* row = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_;
        uint8_t* out = top.data() + static_cast<size_t>(y) * width_ * channels;
        for (int x = 0; x < width_; ++x) {
            out[x * channels] = row[x].r;
            out[x * channels + 1] = row[x].g;
            out[x * channels + 2] = row[x].b;
            if (alpha) {
                out[x * channels + 3] = row[x].a;
            }
        }
    }
    std::vector<uint8_t> file;
    if (!stbi_write_png_to_func(&AppendBytes, &file, width_, height_, channels, top.data(), width_ * channels)) {
        Log::Error("Texture2D::EncodeToPNG: encoding '" + Name() + "' failed.");
        return {};
    }
    return file;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const
{
    if (!CheckReadable("EncodeToJPG")) {
        return {};
    }
    std::vector<uint8_t> top(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        const Color32* row = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_;
        uint8_t* out = top.data() + static_cast<size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x) {
            out[x * 3] = row[x].r;
            out[x * 3 + 1] = row[x].g;
            out[x * 3 + 2] = row[x].b;
        }
    }
    std::vector<uint8_t> file;
    if (!stbi_write_jpg_to_func(&AppendBytes, &file, width_, height_, 3, top.data(), std::clamp(quality, 1, 100))) {
        Log::Error("Texture2D::EncodeToJPG: encoding '" + Name() + "' failed.");
        return {};
    }
    return file;
}

bool WriteImageFile(const std::filesystem::path& file, std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        Log::Error("Cannot write '" + file.string() + "': there is no image data.");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("Cannot write '" + file.string() + "': the file cannot be opened.");
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Log::Error("Cannot write '" + file.string() + "': writing failed.");
        return false;
    }
    return true;
}

} // namespace engine

namespace engine {
namespace {
const bool kTextureLoader = [] {
    Resources::RegisterLoader(typeid(Texture2D), {".png", ".jpg"},
                              [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
                                  return Texture2D::FromFile(file);
                              });
    return true;
}();
} // namespace
} // namespace engine
