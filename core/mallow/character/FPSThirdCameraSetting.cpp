#include "core/mallow/character/FPSThirdCameraSetting.h"

#include "core/mallow/character/SliderRange.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

using detail::FromSlider;
using detail::ToSlider;

void FPSThirdCameraSetting::SetCamera(engine::Camera* camera, engine::Transform* target) const
{
    if (camera == nullptr || target == nullptr) {
        return;
    }
    engine::Transform* t = camera->GetTransform();
    t->SetPosition(target->Position() + engine::Vector3::up * _offsetY - target->Forward() * _offsetZ);
    t->LookAt(target->Position() + engine::Vector3(0.0f, _centerOffsetY, 0.0f));
}

void FPSThirdCameraSetting::SetFPSOffsetZ(float sliderValue)
{
    _offsetZ = FromSlider(_fpsThirdZOffsetMin, _fpsThirdZOffsetMax, sliderValue);
}

void FPSThirdCameraSetting::SetFPSOffsetY(float sliderValue)
{
    _offsetY = FromSlider(_fpsThirdYOffsetMin, _fpsThirdYOffsetMax, sliderValue);
}

void FPSThirdCameraSetting::SetFPSCenterY(float sliderValue)
{
    _centerOffsetY = FromSlider(_fpsThirdCenterYOffsetMin, _fpsThirdCenterYOffsetMax, sliderValue);
}

float FPSThirdCameraSetting::GetFPSOffsetZValue() const
{
    return ToSlider(_fpsThirdZOffsetMin, _fpsThirdZOffsetMax, _offsetZ);
}

float FPSThirdCameraSetting::GetFPSOffsetYValue() const
{
    return ToSlider(_fpsThirdYOffsetMin, _fpsThirdYOffsetMax, _offsetY);
}

float FPSThirdCameraSetting::GetFPSCenterYValue() const
{
    return ToSlider(_fpsThirdCenterYOffsetMin, _fpsThirdCenterYOffsetMax, _centerOffsetY);
}

} // namespace ArcadeFramework
