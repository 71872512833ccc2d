#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

/// Keeps the 2D box collider on the same object covering its UI rectangle: the box takes the rectangle's size and
/// is centred on it whatever the pivot, when the component starts and whenever the rectangle's size changes.
class Rect2DColliderResizer : public engine::Behaviour
{
public:
    /// Follows the rectangle's size changes and fits the box once.
    void Start() override;
    /// Stops following the rectangle.
    void OnDestroy() override;

    /// Sets the box to the rectangle's size, its offset to ((0.5 − pivot.x) × width, (0.5 − pivot.y) × height).
    void Resize();

    ENGINE_FIELDS_INHERIT(Rect2DColliderResizer, engine::Behaviour)

private:
    bool _listening = false;
};
