/*
 * Fits a camera to a target aspect ratio in two steps joined by the camera's after-render event. A
 * refresh saves the camera's settings, blackens the full screen and raises a flag; the handler
 * lowers the flag, restores the settings and, except for a main camera, sets the final viewport.
 * The handler is attached only while the component is enabled.
 */
#include "ui/components/CameraAdapter.h"

#include "engine/base/Mathf.h"
#include "engine/base/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <cmath>

namespace {

const auto kRegistration = engine::RegisterComponent<CameraAdapter, engine::Behaviour>("CameraAdapter")
                               .Method("SetRefreshCameraRect", &CameraAdapter::SetRefreshCameraRect);

} // namespace

void CameraAdapter::SetAspect(float value)
{
    // The comparison also turns away NaN, so the stored ratio stays usable as a divisor.
    if (value > 0.0f) {
        aspect = value;
        RefreshCameraRect();
    }
}

void CameraAdapter::Start()
{
    RefreshCameraRect();
}

void CameraAdapter::OnEnable()
{
    if (engine::Camera* camera = TheCamera()) {
        camera->AfterRender().Add(engine::Action<engine::Camera&>(this, &CameraAdapter::OnCameraRendered));
        listened_ = camera;
    }
}

void CameraAdapter::OnDisable()
{
    // Unsubscribes from the camera recorded in OnEnable, since the uiCamera field may refer to
    // another by now.
    if (engine::Camera* camera = listened_.Get()) {
        camera->AfterRender().Remove(engine::Action<engine::Camera&>(this, &CameraAdapter::OnCameraRendered));
    }
    listened_.Reset();
}

void CameraAdapter::OnApplicationFocus(bool focus)
{
    if (focus) {
        RefreshCameraRect();
    }
}

void CameraAdapter::SetRefreshCameraRect()
{
    RefreshCameraRect();
}

engine::Camera* CameraAdapter::TheCamera()
{
    // A camera already set in the field wins; otherwise the one on this object is looked up and
    // kept.
    if (!uiCamera) {
        uiCamera = GetGameObject()->GetComponent<engine::Camera>();
    }
    return uiCamera.Get();
}

void CameraAdapter::RefreshCameraRect()
{
    engine::Camera* camera = TheCamera();
    // A height of 0 would make the ratio below a division by zero.
    if (camera == nullptr || engine::Screen::Height() <= 0) {
        return;
    }
    const float ratio = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // The tolerance absorbs rounding in real resolutions: 1366 by 768 is about 1.7786, within 0.01
    // of 1.7778, and takes the plain full-screen branch.
    if (aspect > 0.0f && std::fabs(ratio - aspect) > 0.01f) {
        defaultMask = camera->CullingMask();
        camera->SetCullingMask(engine::LayerMask::GetMask({"Nothing"}));
        // The background is saved on the first correction only, so the black set below is never
        // taken for the original colour by a later refresh.
        if (!defaultExcute) {
            defaultExcute = true;
            defaultColor = camera->BackgroundColor();
        }
        camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        // Must be set before Render, because the after-render handler ignores renders while it is
        // false.
        NeedUpdateRect = true;
        camera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
        if (camera->IsActiveAndEnabled()) {
            camera->Render();
        } else {
            // A camera that cannot render now shows nothing to clear: it gets its final rectangle at once.
            OnCameraRendered(*camera);
        }
    } else {
        camera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

void CameraAdapter::OnCameraRendered(engine::Camera& camera)
{
    // Ordinary renders end here; only the first one after a refresh gets through.
    if (!NeedUpdateRect || &camera != uiCamera.Get()) {
        return;
    }
    NeedUpdateRect = false;
    if (IsMainCamera) {
        // The main camera keeps the full screen, but must see its scene again after the black clear.
        camera.SetBackgroundColor(defaultColor);
        camera.SetCullingMask(defaultMask);
        return;
    }
    CorrectRect(camera);
}

void CameraAdapter::CorrectRect(engine::Camera& camera)
{
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    const float ratio = screenWidth / screenHeight;
    float width = 1.0f;
    float height = 1.0f;
    // On a 1024 by 768 screen the ratio is 1.3333, so a target of 1.7778 gives height 0.75 and a
    // viewport starting at y 0.125. At 2000 by 1000 without WidthAdapter, the width becomes 0.8889
    // and x starts at 0.0556.
    if (aspect >= ratio) {
        height = ratio / aspect;
    } else if (!WidthAdapter) {
        width = aspect / ratio;
    }
    camera.SetBackgroundColor(defaultColor);
    camera.SetCullingMask(defaultMask);
    if (width < 1.0f || height < 1.0f) {
        camera.SetRect(engine::Rect((1.0f - width) / 2.0f, (1.0f - height) / 2.0f, width, height));
    } else {
        const engine::Rect pixels = camera.PixelRect();
        camera.SetPixelRect(engine::Rect(pixels.x, pixels.y, screenWidth, screenHeight));
        camera.SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}
