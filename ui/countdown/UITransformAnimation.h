#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class Transform;
}

/// The looping attention animations of UITransformAnimation.
enum class UITransformAnimationType : int32_t
{
    Up = 0,
    New = 1,
    RedDot = 2,
};
ENGINE_ENUM_NAMES(UITransformAnimationType, Up, New, RedDot)

/// A looping attention animation of its own transform, started when the component is created and running on game
/// time for as long as the object lives:
/// - Up: a hop of 10 units with a squash (0.8, 1.2), down again, then a 0.3 s rest;
/// - New: a wobble between -8 and 8 degrees about z, 0.8 s each way;
/// - RedDot: a bounce of 40 units with a squash, down again, then a 1 s rest.
/// Heights are measured from the local y the object has when the component is created.
class UITransformAnimation : public engine::Behaviour
{
public:
    /// Which animation plays (set on the template).
    UITransformAnimationType _type = UITransformAnimationType::Up;

    /// Builds and starts the animation of `_type`.
    void Awake() override;
    /// Starts the looping animation of `type` on `t` (measured from its local y now), bound to `t`'s life; a dead
    /// sequence for a null transform.
    static engine::tween::Sequence Play(engine::Transform* t, UITransformAnimationType type);
    /// Stops the animation.
    void OnDestroy() override;

    /// The running animation (dead for a type without one).
    const engine::tween::Sequence& Animation() const { return _sequence; }

    ENGINE_FIELDS_DERIVED(UITransformAnimation, engine::Behaviour, _type)

private:
    engine::tween::Sequence _sequence;
};
