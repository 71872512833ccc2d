#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace ArcadeFramework {

/// Placement of an overview camera at a distance along its own facing, with an offset and Euler angles, and
/// slider ranges for the distance and the pitch.
struct NormalCameraSetting
{
    float _distance = 40.0f;
    engine::Vector3 _offset;
    engine::Vector3 _eulerAngle;
    float _normalMinDistance = 5.0f;
    float _normalMaxDistance = 90.0f;
    float _normalMinAngle = 0.0f;
    float _normalMaxAngle = 90.0f;
    float _angleX = 0.0f;

    /// Puts the camera `_distance` back along its facing from the target, plus the offset (the facing stays).
    void SetCamera(engine::Camera* camera, engine::Transform* target) const;
    /// Sets the pitch and turns the camera to (angle, stored yaw, stored roll).
    void SetAngleX(engine::Camera* camera, float angle);
    /// Stores the Euler angles and turns the camera to them.
    void SetEulerAngle(engine::Camera* camera, const engine::Vector3& eulerAngle);
    /// Sets the distance from a slider position.
    void SetDistance(float sliderValue);
    /// The slider position of the distance.
    float GetDistanceValue() const;
    /// Sets the pitch from a slider position, without touching a camera.
    void SetAngleX(float sliderValue);
    /// The slider position of the pitch.
    float GetAngleXValue() const;

    float Distance() const { return _distance; }
    void SetDistanceValue(float value) { _distance = value; }
    float AngleX() const { return _angleX; }
    const engine::Vector3& Offset() const { return _offset; }
    void SetOffset(const engine::Vector3& value) { _offset = value; }
    const engine::Vector3& EulerAngles() const { return _eulerAngle; }

    ENGINE_FIELDS(NormalCameraSetting, _distance, _offset, _eulerAngle, _normalMinDistance, _normalMaxDistance,
                  _normalMinAngle, _normalMaxAngle, _angleX)
};

} // namespace ArcadeFramework
