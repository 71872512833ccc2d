/*
 * Places a camera by its own facing and maps distance and pitch to and from slider positions.
 * SetCamera uses the facing the camera already has, so a turn through the camera overloads of
 * SetAngleX or SetEulerAngle must come first to affect the position. The pitch is held in both
 * _angleX and _eulerAngle.x, and the setters here write the two together.
 */
#include "core/mallow/character/NormalCameraSetting.h"

#include "core/mallow/character/SliderRange.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

using detail::FromSlider;
using detail::ToSlider;

void NormalCameraSetting::SetCamera(engine::Camera* camera, engine::Transform* target) const
{
    if (camera == nullptr || target == nullptr) {
        return;
    }
    engine::Transform* t = camera->GetTransform();
    // With distance 40, a facing of (0, 0, 1), no offset and a target at the origin, the camera
    // lands at (0, 0, -40).
    t->SetPosition(target->Position() - t->Forward() * _distance + _offset);
}

void NormalCameraSetting::SetAngleX(engine::Camera* camera, float angle)
{
    _angleX = angle;
    _eulerAngle.x = angle;
    if (camera != nullptr) {
        camera->GetTransform()->SetEulerAngles(engine::Vector3(angle, _eulerAngle.y, _eulerAngle.z));
    }
}

void NormalCameraSetting::SetEulerAngle(engine::Camera* camera, const engine::Vector3& eulerAngle)
{
    _eulerAngle = eulerAngle;
    _angleX = eulerAngle.x;
    if (camera != nullptr) {
        camera->GetTransform()->SetEulerAngles(eulerAngle);
    }
}

void NormalCameraSetting::SetDistance(float sliderValue)
{
    // Over the default range 5 to 90, slider 0.5 gives 5 + 85 x 0.5 = 47.5; nothing clamps a
    // slider outside 0..1.
    _distance = FromSlider(_normalMinDistance, _normalMaxDistance, sliderValue);
}

float NormalCameraSetting::GetDistanceValue() const
{
    return ToSlider(_normalMinDistance, _normalMaxDistance, _distance);
}

void NormalCameraSetting::SetAngleX(float sliderValue)
{
    _angleX = FromSlider(_normalMinAngle, _normalMaxAngle, sliderValue);
    _eulerAngle.x = _angleX;
}

float NormalCameraSetting::GetAngleXValue() const
{
    return ToSlider(_normalMinAngle, _normalMaxAngle, _angleX);
}

} // namespace ArcadeFramework
