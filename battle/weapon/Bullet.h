#pragma once

#include "core/update/UpdateEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"

#include <array>

namespace Tarnwood {

/// The older straight-flying bullet: moved by a per-frame listener of the update loop, it casts a ray over each step
/// and stops at the nearest collider met, calling its destroy callback; it deals no damage. The weapon fires
/// NormalBullet; nothing creates this one.
class Bullet : public engine::Behaviour
{
public:
    /// Sets the direction (normalised), marks the bullet alive and starts the per-frame listener.
    void Init(const engine::Vector3& dir);
    /// Ends the listener.
    void StopMove();
    /// Ends the listener and destroys the object.
    void Dispose();
    /// Ends the listener.
    void OnDestroy() override;

    /// Called once when the bullet stops at a collider.
    engine::Action<> OnBulletDestroy;
    /// Whether the bullet flies.
    bool Alive() const { return _alive; }

    ENGINE_FIELDS_DERIVED(Bullet, engine::Behaviour, _damage, _speed, _force)

private:
    void Move();

    float _damage = 50.0f;
    float _speed = 80.0f;
    float _force = 10000.0f;
    engine::Vector3 _dir;
    bool _alive = false;
    std::array<engine::RaycastHit, 20> _hitResults;
    ArcadeFramework::UpdateEventHandle _updater;
};

} // namespace Tarnwood
