#pragma once

#include "battle/weapon/MissileBase.h"

#include <array>

namespace engine {
class Collider;
} // namespace engine

namespace Tarnwood {

/// The player's hand grenade ("Prefabs/Models/Weapon/Grenade"): at its first contact it explodes where it is (the
/// grenade explosion effect and sound), goes back to the pool, tells the thrower, and blasts every bone collider of
/// a living enemy ("DieEnemy") that meets the sphere of ExplosionRadius around it, once per collider, for Damage
/// (never critical). The overlap query writes into a buffer of 500 colliders kept by the grenade.
class Grenade : public MissileBase
{
public:
    /// The explosion, the return to the pool, the thrower's callback and the blast.
    void OnHit() override;

    /// Radius of the blast, units.
    float ExplosionRadius = 5.0f;
    /// Damage of one blast hit.
    float Damage = 20.0f;
    /// Push given along the direction from the grenade to a struck bone.
    float Force = 50.0f;

    /// The colliders the last blast met (valid until objects change).
    int LastBlastCount() const { return _lastBlastCount; }

    ENGINE_FIELDS_DERIVED(Grenade, MissileBase, ExplosionRadius, Damage, Force)

private:
    // Hands one collider of the blast to what owns it (an enemy's or the boss's bone); others take nothing.
    void Blast(engine::Collider* collider, const engine::Vector3& center);

    std::array<engine::Collider*, 500> _hitResult{};
    int _lastBlastCount = 0;
};

} // namespace Tarnwood
