#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

/// Keeps a camera's picture at a target aspect ratio (width / height) with black bars: above and below on a
/// narrower screen, left and right on a wider one unless `WidthAdapter` keeps the full view there. A refresh first
/// clears the whole screen black once (the camera renders nothing but its black background), then, after that
/// render, sets the camera's viewport to the bars' inner rectangle and restores the camera's culling mask and
/// background. It refreshes when it starts, whenever the application regains focus and when `Aspect` is set.
class CameraAdapter : public engine::Behaviour
{
public:
    /// Target width / height.
    float aspect = 1.7777778f;
    /// On a screen wider than the target, keep the full view instead of pillarboxing.
    bool WidthAdapter = true;
    /// Skips the letterboxing (the camera keeps the full screen; its mask and background still come back).
    bool IsMainCamera = false;

    /// The target aspect ratio.
    float Aspect() const { return aspect; }
    /// Sets the target aspect ratio and refreshes; values of 0 or less are ignored.
    void SetAspect(float value);

    /// Refreshes once.
    void Start() override;
    /// Listens for the camera's renders.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Refreshes when the application regains focus.
    void OnApplicationFocus(bool focus) override;

    /// RefreshCameraRect on demand.
    void SetRefreshCameraRect();
    /// Clears the screen black and schedules the correction (or just takes the full screen when the screen already
    /// has the target ratio).
    void RefreshCameraRect();

    /// Whether a correction waits for the next render.
    bool NeedsUpdateRect() const { return NeedUpdateRect; }

    ENGINE_FIELDS_DERIVED(CameraAdapter, engine::Behaviour, aspect, WidthAdapter, IsMainCamera, uiCamera)

private:
    engine::Camera* TheCamera();
    void OnCameraRendered(engine::Camera& camera);
    void CorrectRect(engine::Camera& camera);

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> listened_;
    bool defaultExcute = false;
    int defaultMask = 0;
    engine::Color defaultColor;
    bool NeedUpdateRect = false;
};
