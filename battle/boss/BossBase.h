#pragma once

#include "battle/weapon/DamageTarget.h"

namespace Tarnwood {

/// The base of bosses: a scene object that takes hits on its bone colliders. Every operation is empty here.
class BossBase : public DamageTarget
{
public:
    /// The one entry of damage (the force of the enemies' entry does not move a boss).
    virtual void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                     const engine::Vector3& hitPoint)
    {
        (void)damage, (void)damageMulti, (void)damageSource, (void)bone, (void)hitPoint;
    }
    virtual void Attack() {}
    virtual void ShowWeakPoint() {}
    virtual void HideWeakPoint() {}
    virtual void OnDeath() {}
    virtual void OnWeakPointHit() {}

    /// A hitter's hit on a bone of the boss: Hit without the force.
    void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
             const engine::Vector3& hitPoint, const engine::Vector3& force) final
    {
        (void)force;
        Hit(damage, damageMulti, damageSource, bone, hitPoint);
    }
    bool IsBoss() const override { return true; }

    ENGINE_FIELDS_INHERIT(BossBase, DamageTarget)
};

} // namespace Tarnwood
