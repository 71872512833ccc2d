#pragma once

#include "battle/enemy/bones/AnimatorBoneData.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The bone rig of an enemy or the boss, on the model's root: every bone with its rigidbody and collider, as the
/// template lists them. The rig is animated (bodies kinematic without gravity, colliders triggers: queries find
/// them and they push nothing) or a ragdoll (bodies under gravity, solid colliders, held by their joints). A new rig
/// is animated, so its template holds every bone that way. Main thread only.
class AnimatorBones : public engine::Behaviour
{
public:
    /// Animated mode: gravity off, kinematic on, triggers on. Unless `force`, nothing when already animated.
    void DisableBones(bool force);
    /// Ragdoll mode: gravity on, kinematic off, triggers off. Unless `force`, nothing when already a ragdoll.
    void EnableBones(bool force);
    /// EnableBones(false) when `active`, else DisableBones(false).
    void SetActive(bool active);
    /// Puts the object of every bone collider on the physics layer `layer` (the model's other objects keep theirs).
    void SetLayers(int layer);
    /// Every bone back to its rest pose.
    void ResetBones();

    /// Whether the rig is a ragdoll.
    bool Enable() const { return _enable; }
    /// Records the mode without touching the bodies.
    void SetEnable(bool enable) { _enable = enable; }

    /// The bones, rigidbodies and colliders of the rig.
    std::vector<AnimatorBoneData*> Bones() const;
    std::vector<engine::Rigidbody*> Rigs() const;
    std::vector<engine::Collider*> Colliders() const;
    /// Fills the three lists from the bones below the root (authoring and tests).
    void SetBones(const std::vector<AnimatorBoneData*>& bones);

    /// The body part of `transform` in the humanoid bone map of `animator`'s avatar: the chest, hips, spine and
    /// upper chest are Body; the head, eyes and neck Head; each foot, lower and upper leg its side's leg; each hand,
    /// lower arm, shoulder and upper arm its side's arm; anything else None (authoring).
    static BonesGroupType CheckBoneType(const engine::Animator* animator, const engine::Transform* transform);

    ENGINE_FIELDS_DERIVED(AnimatorBones, engine::Behaviour, _allBonesDataList, _allRigList, _allColldierList)

private:
    std::vector<engine::Ref<AnimatorBoneData>> _allBonesDataList;
    std::vector<engine::Ref<engine::Rigidbody>> _allRigList;
    std::vector<engine::Ref<engine::Collider>> _allColldierList;
    bool _enable = false;
};

} // namespace Tarnwood
