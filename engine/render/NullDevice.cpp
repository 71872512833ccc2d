#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

namespace {

struct NullToken
{};

// The device's copy of an image: what a GPU would hold.
struct NullImage final : DeviceResource
{
    NullImage(const std::shared_ptr<NullToken>& token, int w, int h)
        : DeviceResource(token.get()), keep(token), width(w), height(h),
          pixels(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0))
    {}
    std::shared_ptr<NullToken> keep;
    int width;
    int height;
    uint32_t storageVersion = 0;
    std::vector<Color32> pixels;
};

class NullDevice final : public RenderDevice
{
public:
    NullDevice() : screen_(token_, screenWidth_, screenHeight_) {}

    bool IsNull() const override { return true; }
    std::string Description() const override { return "null"; }
    GraphicsDeviceInfo Info() const override
    {
        GraphicsDeviceInfo info;
        info.name = "Null Device";
        info.version = "null";
        info.type = "Null";
        return info;
    }

    void SetScreenSize(int width, int height) override
    {
        RenderDevice::SetScreenSize(width, height);
        if (screen_.width != screenWidth_ || screen_.height != screenHeight_) {
            screen_ = NullImage(token_, screenWidth_, screenHeight_);
        }
    }

    void SetTarget(RenderTexture* target, const RectInt& viewport) override
    {
        target_ = target ? &TargetImage(*target) : &screen_;
        viewport_ = viewport;
        viewport_.ClampToBounds(RectInt(0, 0, target_->width, target_->height));
    }

    void Clear(bool color, bool, bool, const Color& clearColor) override
    {
        ++stats_.clears;
        if (!color || !target_) {
            return;
        }
        Color32 c(clearColor);
        for (int y = viewport_.y; y < viewport_.y + viewport_.height; ++y) {
            std::fill_n(target_->pixels.begin() + static_cast<ptrdiff_t>(y) * target_->width + viewport_.x,
                        viewport_.width, c);
        }
    }

    void SetView(const ViewState&) override {}
    void SetLighting(const LightState&) override {}

    void DrawMesh(const Mesh& mesh, int submesh, const Matrix4x4&, const Material&) override
    {
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(mesh.GetIndices(submesh).size() / 3);
    }

    void DrawDynamic(std::span<const UIVertex>, std::span<const uint32_t> indices, const DynamicDrawSettings&) override
    {
        ++stats_.dynamicDraws;
        stats_.triangles += static_cast<int>(indices.size() / 3);
    }

    void Blit(const Texture* source, RenderTexture* destination, const RectInt& viewport, const Material*) override
    {
        ++stats_.blits;
        if (!source) {
            return;
        }
        NullImage& dst = destination ? TargetImage(*destination) : screen_;
        RectInt vp = viewport;
        vp.ClampToBounds(RectInt(0, 0, dst.width, dst.height));
        const Color32* src = nullptr;
        int sw = 0, sh = 0;
        std::vector<Color32> cpu;
        if (source->IsRenderTexture()) {
            NullImage& img = TargetImage(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*source)));
            src = img.pixels.data();
            sw = img.width;
            sh = img.height;
        } else {
            const auto& tex = static_cast<const Texture2D&>(*source);
            if (auto* img = Own(tex.DeviceData()); img && !img->pixels.empty()) {
                src = img->pixels.data();
                sw = img->width;
                sh = img->height;
            } else if (!tex.RawPixels().empty()) {
                src = tex.RawPixels().data();
                sw = tex.Width();
                sh = tex.Height();
            }
        }
        if (!src || vp.width <= 0 || vp.height <= 0) {
            return;
        }
        // Nearest sampling at pixel centres.
        for (int y = 0; y < vp.height; ++y) {
            int sy = std::min(sh - 1, static_cast<int>((y + 0.5f) * sh / vp.height));
            for (int x = 0; x < vp.width; ++x) {
                int sx = std::min(sw - 1, static_cast<int>((x + 0.5f) * sw / vp.width));
                dst.pixels[static_cast<size_t>(vp.y + y) * dst.width + vp.x + x] =
                    src[static_cast<size_t>(sy) * sw + sx];
            }
        }
    }

    bool ReadPixels(RenderTexture* source, const RectInt& rect, std::vector<Color32>& out) override
    {
        NullImage& img = source ? TargetImage(*source) : screen_;
        RectInt r = rect;
        r.ClampToBounds(RectInt(0, 0, img.width, img.height));
        if (r.width != rect.width || r.height != rect.height || r.width <= 0 || r.height <= 0) {
            Log::Error("ReadPixels: the rectangle lies outside the render target.");
            return false;
        }
        out.resize(static_cast<size_t>(r.width) * r.height);
        for (int y = 0; y < r.height; ++y) {
            std::copy_n(img.pixels.begin() + static_cast<ptrdiff_t>(r.y + y) * img.width + r.x, r.width,
                        out.begin() + static_cast<ptrdiff_t>(y) * r.width);
        }
        return true;
    }

    void UploadTexture(const Texture2D& texture) override
    {
        if (texture.RawPixels().empty()) {
            return;
        }
        auto img = std::make_unique<NullImage>(token_, texture.Width(), texture.Height());
        img->pixels.assign(texture.RawPixels().begin(), texture.RawPixels().end());
        texture.SetDeviceData(std::move(img));
        texture.ReleasePixels();
    }

    bool CreateRenderTexture(RenderTexture& target) override
    {
        TargetImage(target);
        return true;
    }

private:
    NullImage* Own(DeviceResource* data) const
    {
        return data && data->Owner() == token_.get() ? static_cast<NullImage*>(data) : nullptr;
    }

    NullImage& TargetImage(RenderTexture& target)
    {
        NullImage* img = Own(target.DeviceData());
        if (!img || img->storageVersion != target.StorageVersion() || img->width != target.Width() ||
            img->height != target.Height()) {
            auto fresh = std::make_unique<NullImage>(token_, target.Width(), target.Height());
            fresh->storageVersion = target.StorageVersion();
            img = fresh.get();
            target.SetDeviceData(std::move(fresh));
        }
        return *img;
    }

    std::shared_ptr<NullToken> token_ = std::make_shared<NullToken>();
    NullImage screen_;
    NullImage* target_ = nullptr;
    RectInt viewport_;
};

} // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice()
{
    return std::make_unique<NullDevice>();
}

} // namespace engine
