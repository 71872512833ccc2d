#pragma once

#include "battle/weapon/BulletBase.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// The player's bullet: flies straight along its firing direction at `_moveSpeed` and, each frame, casts a ray over
/// the step it made (every layer of the default ray mask); the nearest collider met takes the hit and consumes the
/// bullet, walls included. A bullet that meets nothing ends after `_destroyDelay` seconds. Both ends call
/// OnBulletDestroy, then give the bullet back to the pool. The ray results go into a buffer of 10 hits kept by the
/// bullet, so flight allocates nothing.
class NormalBullet : public BulletBase
{
public:
    /// Keeps the weapon's view and the firing line, takes the level's damage and critical chance and the weapon's
    /// critical multiplier, faces along the line and starts its lifetime.
    void Init(std::shared_ptr<const WeaponData> weaponConfig, engine::Vector3 originPos, engine::Vector3 originDir,
              bool isLast) override;
    /// Lifetime, step and ray test of one frame.
    void OnUpdate() override;
    /// Gives the bullet back to the pool and forgets the destroy callback.
    void Dispose() override;

    /// Damage of one hit (the level's damageGameNum).
    float Damage() const { return _damage; }
    /// Critical chance in percent.
    float CriticalRate() const { return _criticalRate; }
    /// Multiplier of a critical hit.
    float CriticalMulti() const { return _criticalMulti; }
    /// Seconds since Init.
    float AliveTime() const { return _currentAliveTime; }
    /// Push given to a killed target along the bullet's forward.
    float Force() const { return _force; }
    /// What the bullet struck (its collider and point); empty until it hits.
    const engine::RaycastHit& LastHit() const { return _lastHit; }

    ENGINE_FIELDS_DERIVED(NormalBullet, BulletBase, _moveSpeed, _destroyDelay, _force)

private:
    // The struck collider's owner takes the hit (enemy bones, the boss, explosive props); the bullet is consumed.
    void OnHit(engine::Transform* hitTrans, const engine::Vector3& hitPoint);
    void End();

    float _moveSpeed = 10.0f;
    float _destroyDelay = 3.0f;
    float _force = 300.0f;
    float _damage = 50.0f;
    float _criticalRate = 0.0f;
    float _criticalMulti = 1.0f;
    std::array<engine::RaycastHit, 10> _hitResults;
    float _currentAliveTime = 0.0f;
    engine::RaycastHit _lastHit;
};

} // namespace Tarnwood
