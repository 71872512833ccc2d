#pragma once

#include "battle/enemy/bones/BoneRigTransData.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace Tarnwood {

/// The body part a bone collider stands for.
enum class BonesGroupType : int32_t
{
    None = 0,
    Head = 1,
    Body = 2,
    LeftArm = 3,
    RightArm = 4,
    LeftLeg = 5,
    RightLeg = 6,
};
ENGINE_ENUM_NAMES(BonesGroupType, None, Head, Body, LeftArm, RightArm, LeftLeg, RightLeg)

/// One bone of an enemy's or the boss's rig, on the object that carries the bone's collider: its body part, its
/// rigidbody and collider, and its rest pose (the rigidbody transform's local pose as the template authors it).
/// Hitters read the group of the collider they struck; the rig puts the bone back to its rest pose when the
/// character returns to the pool.
class AnimatorBoneData : public engine::Behaviour
{
public:
    /// Pushes the bone by the impulse `force` (N·s) at the world point `hitPoint`; nothing without a rigidbody.
    void Hit(const engine::Vector3& force, const engine::Vector3& hitPoint);
    /// Writes the rest pose back to the rigidbody's transform; nothing without a rigidbody.
    void ResetTransform();
    /// Stores the group, rigidbody and collider, and records the rigidbody transform's local pose as the rest pose
    /// (authoring).
    void SetData(BonesGroupType groupType, engine::Rigidbody* rig, engine::Collider* collider);

    /// The bone's rigidbody, or null.
    engine::Rigidbody* GetRig() const;
    /// The bone's collider, or null.
    engine::Collider* GetCollider() const;
    /// The rest pose.
    const BoneRigTransData& RestPose() const { return _rigTransData; }

    /// The body part.
    BonesGroupType GroupType = BonesGroupType::None;
    /// The bone's rigidbody.
    engine::Ref<engine::Rigidbody> Rig;
    /// The bone's collider.
    engine::Ref<engine::Collider> Collider;

    ENGINE_FIELDS_DERIVED(AnimatorBoneData, engine::Behaviour, GroupType, Rig, Collider, _rigTransData)

private:
    BoneRigTransData _rigTransData;
};

} // namespace Tarnwood
