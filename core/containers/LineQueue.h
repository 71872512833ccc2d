#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

/// Evenly spaced places along the line from one marker towards another, for example a queue of people.
class LineQueue
{
public:
    /// Takes the origin and the direction from the markers' world positions (no direction when they are at most
    /// 0.00001 apart).
    void Init();
    /// The place `index` steps of `_spacing` from the origin.
    engine::Vector3 GetPos(int index) const;

    /// The origin.
    engine::Vector3 Origin() const { return _origin; }
    /// The unit direction (zero when the markers coincide).
    engine::Vector3 Direction() const { return _dir; }

    /// The first marker: the queue's head (setting).
    engine::Ref<engine::Transform> _posTrans1;
    /// The second marker: the direction the queue runs (setting).
    engine::Ref<engine::Transform> _posTrans2;
    /// Distance between two places (setting).
    float _spacing = 0.0f;

    ENGINE_FIELDS(LineQueue, _posTrans1, _posTrans2, _spacing)

private:
    engine::Vector3 _origin;
    engine::Vector3 _dir;
};

} // namespace ArcadeFramework
