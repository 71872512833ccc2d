#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// A stored local pose of a bone's transform: local position, local Euler angles (degrees) and local scale.
struct BoneRigTransData
{
    /// An all-zero pose (scale one).
    BoneRigTransData() = default;
    /// Records the local pose of `transform`.
    explicit BoneRigTransData(const engine::Transform& transform);

    /// Writes the pose back to `transform`.
    void ApplyTo(engine::Transform& transform) const;

    engine::Vector3 Position;
    engine::Vector3 Euler;
    engine::Vector3 Scale = engine::Vector3::one;

    ENGINE_FIELDS(BoneRigTransData, Position, Euler, Scale)
};

} // namespace Tarnwood
