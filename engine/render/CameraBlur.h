#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {

class Camera;
class Material;
class RenderTexture;

/// A blurred picture of what a camera sees, for backdrops behind windows. The effect renders the camera on its
/// object (which may be disabled, so it draws nothing by itself) at 1/`downsample` of the screen's size into a
/// target of its own and blurs that with `iterations` passes of a separable Gaussian filter, each `blurSpread`
/// texels wide. The result is FinalTexture(): made on the first request, kept until ClearFinalTexture() or
/// Refresh(). With the null device (or no renderer) nothing is drawn and there is no final texture.
///
///     {"type": "engine.CameraBlur", "fields": {"downsample": 4, "iterations": 3, "blurSpread": 1.0}}
class CameraBlur : public Behaviour
{
public:
    CameraBlur();
    ~CameraBlur() override;

    /// The blurred picture, rendered now when there is none yet; null when nothing can be drawn.
    std::shared_ptr<RenderTexture> FinalTexture();
    /// The blurred picture if one was made, without rendering.
    const std::shared_ptr<RenderTexture>& CurrentFinalTexture() const { return final_; }
    /// Renders the camera and blurs it again; false (and no final texture) when nothing can be drawn.
    bool Refresh();
    /// Forgets the blurred picture (the next request renders a new one).
    void ClearFinalTexture();

    /// Divisor of the screen's size for the blurred picture (at least 1).
    int Downsample() const { return downsample; }
    void SetDownsample(int value) { downsample = value; }
    /// Number of horizontal and vertical filter passes.
    int Iterations() const { return iterations; }
    void SetIterations(int value) { iterations = value; }
    /// Width of one filter tap, in texels of the reduced picture.
    float BlurSpread() const { return blurSpread; }
    void SetBlurSpread(float value) { blurSpread = value; }

    void OnDestroy() override;

    ENGINE_FIELDS_DERIVED(CameraBlur, Behaviour, downsample, iterations, blurSpread)

private:
    Material& BlurMaterial();

    int downsample = 4;
    int iterations = 3;
    float blurSpread = 1.0f;

    std::shared_ptr<RenderTexture> final_;
    std::shared_ptr<Material> material_;
};

} // namespace engine
