#pragma once

#include "battle/weapon/WeaponTypes.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
class Transform;
class Component;
} // namespace engine

namespace Tarnwood {

class AnimatorBoneData;

/// What owns a rig of bone colliders and takes the hits on them: the regular enemies and the boss. A hitter (a
/// bullet, a grenade, a blast) reads the struck collider's AnimatorBoneData and hands the hit to the nearest target
/// above that bone. A bone with no target above it belongs to nothing that can be hurt.
class DamageTarget : public engine::Behaviour
{
public:
    /// One hit on `bone`: `damage` times `damageMulti` (the target adds its own body-part factor), from `source`,
    /// struck at the world point `hitPoint`; `force` is the impulse (N·s) given to the struck bone if the hit kills.
    virtual void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                     const engine::Vector3& hitPoint, const engine::Vector3& force) = 0;
    /// Health left (what a shot must take to kill).
    virtual float TargetHealth() const { return 0.0f; }
    /// Whether the target is the stage's boss.
    virtual bool IsBoss() const { return false; }
    /// Freezes walking (nothing for a target that does not walk).
    virtual void StopMove() {}
    /// Lets a target frozen by StopMove walk again.
    virtual void ResumeMove() {}
    /// What the final kill's review camera looks at: the target itself unless it names a part of its body.
    virtual engine::Transform* ReviewTarget() { return GetTransform(); }
    /// How far the review camera stands back, in units of the constants' offset (a giant needs more room).
    virtual float ReviewScale() const { return 1.0f; }

    /// The nearest target on `bone`'s object or above it, or null.
    static DamageTarget* Above(const engine::Component* bone);
    /// The bone data of a collider's object, or null when the collider is no bone.
    static AnimatorBoneData* BoneOf(const engine::Collider* collider);
    /// One hit of an area blast on the bone of `collider` (a collider that is no bone, or a bone without a target,
    /// takes nothing): `damage` with multiplier 1 at the bone's position, the impulse `force` times the unit vector
    /// from `center` to the bone (none when they are within 1e-5). Answers whether a target took it.
    static bool BlastBone(const engine::Collider* collider, const engine::Vector3& center, float damage, float force,
                          DamageSource damageSource);

    ENGINE_FIELDS_INHERIT(DamageTarget, engine::Behaviour)

protected:
    /// The HUD's kill events of a death by `damageSource` on `bone`: a grenade's (52), a bullet's through the head
    /// (a head-shot kill counted, then 50) or elsewhere (51); blasts of props and exploding enemies raise none.
    static void RaiseKillEvents(DamageSource damageSource, const AnimatorBoneData* bone);
};

} // namespace Tarnwood
