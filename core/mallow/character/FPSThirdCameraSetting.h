#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace ArcadeFramework {

/// Placement of a third-person camera behind and above its target, with slider ranges (0..1) for the distance
/// behind, the height and the height of the point looked at.
struct FPSThirdCameraSetting
{
    float _fpsThirdZOffsetMin = 0.5f;
    float _fpsThirdZOffsetMax = 8.0f;
    float _fpsThirdYOffsetMin = 0.5f;
    float _fpsThirdYOffsetMax = 3.0f;
    float _fpsThirdCenterYOffsetMin = 0.0f;
    float _fpsThirdCenterYOffsetMax = 2.0f;
    /// Distance behind the target.
    float _offsetZ = 5.0f;
    /// Camera height.
    float _offsetY = 1.0f;
    /// Height of the point looked at.
    float _centerOffsetY = 1.0f;

    /// Puts the camera behind and above the target, looking at the point above it.
    void SetCamera(engine::Camera* camera, engine::Transform* target) const;
    /// Sets the distance behind from a slider position.
    void SetFPSOffsetZ(float sliderValue);
    /// Sets the height from a slider position.
    void SetFPSOffsetY(float sliderValue);
    /// Sets the look-at height from a slider position.
    void SetFPSCenterY(float sliderValue);
    /// The slider position of the distance behind.
    float GetFPSOffsetZValue() const;
    /// The slider position of the height.
    float GetFPSOffsetYValue() const;
    /// The slider position of the look-at height.
    float GetFPSCenterYValue() const;
    float OffsetZ() const { return _offsetZ; }
    float OffsetY() const { return _offsetY; }
    float CenterOffsetY() const { return _centerOffsetY; }

    ENGINE_FIELDS(FPSThirdCameraSetting, _fpsThirdZOffsetMin, _fpsThirdZOffsetMax, _fpsThirdYOffsetMin,
                  _fpsThirdYOffsetMax, _fpsThirdCenterYOffsetMin, _fpsThirdCenterYOffsetMax, _offsetZ, _offsetY,
                  _centerOffsetY)
};

} // namespace ArcadeFramework
