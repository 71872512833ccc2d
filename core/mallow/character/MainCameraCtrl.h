#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
} // namespace engine

namespace MallowFramework {

/// Orbits the main camera round a target: at `initialDistance` on an elevation `initialAngle` and an azimuth
/// `horizontalAngle`, looking at the point `initialHeight` above the target. The elevation grows with the square of
/// the distance (a = minAngle + k (d - minDistance)², k from Calculate). Drags turn it (their horizontal movement
/// lowers the azimuth) and zoom it (upward movement lowers the elevation); the mouse wheel zooms too. Without a
/// target it does nothing. It moves the camera after all ordinary frame work (LateUpdate).
class MainCameraCtrl : public engine::Behaviour
{
public:
    /// The transform followed.
    engine::Ref<engine::Transform> target;
    /// Azimuth round the target, degrees.
    float horizontalAngle = 270.0f;
    /// Height above the target's origin of the point looked at.
    float initialHeight = 2.0f;
    /// Current elevation, degrees.
    float initialAngle = 40.0f;
    float maxAngle = 50.0f;
    float minAngle = 35.0f;
    /// Current distance to the target (set from the elevation).
    float initialDistance = 0.0f;
    float maxDistance = 20.0f;
    float minDistance = 5.0f;
    /// Drag-to-zoom factor.
    float zoomSpeed = 50.0f;
    /// Drag-to-turn factor.
    float swipeSpeed = 50.0f;
    /// The last zoom input.
    float scrollWheel = 0.0f;
    /// The elevation being approached.
    float tempAngle = 0.0f;
    /// Scratch position.
    engine::Vector3 tempVector;
    /// Whether a drag is under way (its last delta was not zero).
    bool isMousePress = false;
    /// The last drag delta.
    engine::Vector2 mousePosOffset;
    /// Smoothing velocity of the azimuth.
    float xVelocity = 0.0f;

    /// tempAngle = initialAngle, and the distance for that elevation.
    void InitCamera();
    /// Zooms, then turns, by a drag's delta (a zero delta when the drag ends).
    void HandleCameraEvent(engine::Vector2 deltaPos);
    /// k = (maxAngle - minAngle) / (maxDistance - minDistance)².
    float Calculate() const;
    /// The distance for an elevation, clamped to [minDistance, maxDistance].
    float DistanceForAngle(float angle) const;
    /// The wheel's zoom when it moved, else the drag's: deltaPos y x frame time x zoomSpeed x 0.01.
    float GetZoomValue(engine::Vector2 deltaPos) const;
    /// Moves the elevation towards where the zoom input points.
    void ZoomCamera(engine::Vector2 deltaPos);
    /// Keeps the drag's delta for turning.
    void SwipeScreen(engine::Vector2 deltaPos);

    void Start() override;
    void LateUpdate() override;

    ENGINE_FIELDS_DERIVED(MainCameraCtrl, engine::Behaviour, target, horizontalAngle, initialHeight, initialAngle,
                          maxAngle, minAngle, maxDistance, minDistance, zoomSpeed, swipeSpeed)
};

} // namespace MallowFramework
