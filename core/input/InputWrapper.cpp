#include "core/input/InputWrapper.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

// A missing canvas counts as an overlay, whose world space is screen pixels.
bool IsOverlay(const engine::Canvas* canvas)
{
    return canvas == nullptr || canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay;
}

bool CheckRect(const engine::RectTransform* rect, const char* caller)
{
    if (rect == nullptr) {
        engine::Log::Error(std::string("InputWrapper.") + caller + ": no rectangle given.");
        return false;
    }
    return true;
}

} // namespace

bool InputWrapper::IsTouchScreen() const
{
    return engine::Input::TouchCount() == 1;
}

engine::Vector3 InputWrapper::GetCursorPosition() const
{
    if (engine::Input::TouchCount() == 0) {
        return engine::Vector3::zero;
    }
    const engine::Vector2 p = engine::Input::GetTouch(0).position;
    return {p.x, p.y, 0.0f};
}

engine::Vector3 InputWrapper::GetSpacePos(const engine::RectTransform* rect, const engine::Canvas* canvas,
                                          const engine::Camera* camera) const
{
    if (!CheckRect(rect, "GetSpacePos")) {
        return engine::Vector3::zero;
    }
    const engine::Vector3 world = rect->Position();
    if (IsOverlay(canvas)) {
        return world;
    }
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, world);
    return {screen.x, screen.y, 0.0f};
}

void InputWrapper::GetSpaceCorners(const engine::RectTransform* rect, const engine::Canvas* canvas,
                                   std::array<engine::Vector3, 4>& corners, const engine::Camera* camera) const
{
    if (!CheckRect(rect, "GetSpaceCorners")) {
        corners.fill(engine::Vector3::zero);
        return;
    }
    rect->GetWorldCorners(corners);
    if (IsOverlay(canvas)) {
        return;
    }
    const engine::Camera* eye = camera != nullptr ? camera : engine::Camera::Main();
    for (engine::Vector3& corner : corners) {
        const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(eye, corner);
        corner = {screen.x, screen.y, 0.0f};
    }
}

engine::Rect InputWrapper::GetSpaceRect(const engine::Canvas* canvas, const engine::RectTransform* rect,
                                        const engine::Camera* camera) const
{
    if (!CheckRect(rect, "GetSpaceRect")) {
        return {};
    }
    const engine::Rect r = rect->GetRect();
    const engine::Vector3 s = rect->LossyScale();
    const engine::Vector3 p = GetSpacePos(rect, canvas, camera);
    return {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

bool InputWrapper::RectContainsScreenPoint(engine::Vector2 point, const engine::Canvas* canvas,
                                           const engine::RectTransform* rect, const engine::Camera* camera) const
{
    if (!CheckRect(rect, "RectContainsScreenPoint")) {
        return false;
    }
    if (!IsOverlay(canvas)) {
        return engine::RectTransformUtility::RectangleContainsScreenPoint(rect, point, camera);
    }
    return GetSpaceRect(canvas, rect, camera).Contains(point);
}
