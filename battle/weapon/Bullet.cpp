/*
 * Runs a bullet from a listener of the update loop instead of an Update override. Init stores the
 * unit direction and registers the listener, which calls Move once a frame. Move shifts the object
 * first and then tests the stretch just covered, from the old position, so a thin collider between
 * two frames is still met.
 */
#include "battle/weapon/Bullet.h"

#include "core/update/Extension.h"
#include "engine/base/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <span>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Bullet, engine::Behaviour>("Tarnwood.Bullet");

} // namespace

void Bullet::Init(const engine::Vector3& dir)
{
    _dir = dir.Normalized();
    _alive = true;
    // Ends the listener of an earlier Init, so that a repeated call does not move the bullet twice
    // a frame.
    StopMove();
    // The lambdas hold a Ref and ask it again on each call, since the listener may outlive the
    // object.
    const engine::Ref<Bullet> self(this);
    _updater = ArcadeFramework::Extension::AddUpdateListener(
        this, ArcadeFramework::UpdaterType::Update, engine::Func<bool>([self] { return self.Get() == nullptr; }),
        engine::Action<>([self] {
            if (Bullet* bullet = self.Get()) {
                bullet->Move();
            }
        }),
        engine::Action<>());
}

void Bullet::Move()
{
    if (!_alive) {
        return;
    }
    engine::Transform* t = GetTransform();
    const engine::Vector3 p0 = t->Position();
    const float length = _speed * engine::Time::DeltaTime();
    t->SetPosition(p0 + _dir * length);
    if (length <= 0.0f) {
        return;
    }
    const int count = engine::Physics::RaycastNonAlloc(engine::Ray(p0, _dir), std::span(_hitResults), length);
    if (count <= 0) {
        return;
    }
    // The results come nearest first: the first one stops the bullet.
    _alive = false;
    StopMove();
    engine::Action<> callback = OnBulletDestroy;
    engine::InvokeIfSet(callback);
}

void Bullet::StopMove()
{
    _updater.Destroy();
    _updater.Reset();
}

void Bullet::Dispose()
{
    StopMove();
    engine::Object::Destroy(GetGameObject());
}

void Bullet::OnDestroy()
{
    StopMove();
}

} // namespace Tarnwood
