#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Oru {

/// Spins its object about `axis` in its own space at `speed` degrees per second of game time (loading spinners).
class SelfRotate : public engine::Behaviour
{
public:
    /// Axis of rotation in the object's own space.
    engine::Vector3 axis{0.0f, 0.0f, 1.0f};
    /// Degrees per second of game time.
    float speed = 180.0f;

    /// Turns by speed × the frame's game time.
    void Update() override;

    ENGINE_FIELDS_DERIVED(SelfRotate, engine::Behaviour, axis, speed)
};

} // namespace Oru
