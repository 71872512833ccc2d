#include "core/mallow/character/MainCameraCtrl.h"

#include "engine/base/Mathf.h"
#include "engine/input/Input.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<MainCameraCtrl, engine::Behaviour>("MallowFramework.MainCameraCtrl")
        .Method("InitCamera", &MainCameraCtrl::InitCamera);
}

void MainCameraCtrl::Start()
{
    InitCamera();
}

void MainCameraCtrl::InitCamera()
{
    tempAngle = initialAngle;
    initialDistance = DistanceForAngle(initialAngle);
}

float MainCameraCtrl::Calculate() const
{
    const float range = maxDistance - minDistance;
    return (maxAngle - minAngle) / (range * range);
}

float MainCameraCtrl::DistanceForAngle(float angle) const
{
    const float k = Calculate();
    const float d = minDistance + std::sqrt(engine::Mathf::Max(0.0f, angle - minAngle) / k);
    return engine::Mathf::Clamp(d, minDistance, maxDistance);
}

float MainCameraCtrl::GetZoomValue(engine::Vector2 deltaPos) const
{
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0.0f) {
        return wheel;
    }
    if (deltaPos == engine::Vector2::zero) {
        return 0.0f;
    }
    return deltaPos.y * engine::Time::DeltaTime() * zoomSpeed * 0.01f;
}

void MainCameraCtrl::ZoomCamera(engine::Vector2 deltaPos)
{
    const float z = GetZoomValue(deltaPos);
    scrollWheel = z;
    if (z != 0.0f) {
        tempAngle = engine::Mathf::Clamp(initialAngle - 2.0f * z * (maxAngle - minAngle), minAngle, maxAngle);
    }
    if (tempAngle != initialAngle) {
        initialAngle +=
            (tempAngle - initialAngle) * engine::Mathf::Clamp(engine::Time::DeltaTime() * 10.0f, 0.0f, 1.0f);
        initialDistance = DistanceForAngle(initialAngle);
    }
}

void MainCameraCtrl::SwipeScreen(engine::Vector2 deltaPos)
{
    mousePosOffset = deltaPos;
    isMousePress = deltaPos != engine::Vector2::zero;
}

void MainCameraCtrl::HandleCameraEvent(engine::Vector2 deltaPos)
{
    ZoomCamera(deltaPos);
    SwipeScreen(deltaPos);
}

void MainCameraCtrl::LateUpdate()
{
    engine::Transform* followed = target.Get();
    if (followed == nullptr) {
        return;
    }
    const float a = initialAngle * engine::Mathf::Deg2Rad;
    const float h = horizontalAngle * engine::Mathf::Deg2Rad;
    const float d = initialDistance;
    const engine::Vector3 center = followed->Position();
    tempVector =
        center + engine::Vector3(d * std::cos(a) * std::cos(h), d * std::sin(a), d * std::cos(a) * std::sin(h));
    engine::Transform* self = GetTransform();
    self->SetPosition(tempVector);
    self->LookAt(center + engine::Vector3(0.0f, initialHeight, 0.0f));

    const float dt = engine::Time::DeltaTime();
    horizontalAngle = engine::Mathf::SmoothDamp(horizontalAngle, horizontalAngle - mousePosOffset.x * dt * swipeSpeed,
                                                xVelocity, 0.1f, engine::Mathf::Infinity, dt);
}

} // namespace MallowFramework
