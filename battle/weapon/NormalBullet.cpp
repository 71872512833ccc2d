/*
 * Flies a pooled bullet and settles what it strikes. Init copies the damage values out of the
 * weapon data, so the hit needs no further lookup. OnUpdate moves the bullet, picks the nearest
 * collider on the step and passes it to OnHit, which deals the damage. A hit and an expired
 * lifetime both finish in End, which calls the listener and then returns the object to the pool.
 */
#include "battle/weapon/NormalBullet.h"

#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/weapon/DamageRule.h"
#include "battle/weapon/DamageTarget.h"
#include "battle/weapon/ShootableProp.h"

#include "engine/base/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"

#include <span>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<NormalBullet, BulletBase>("Tarnwood.NormalBullet");

} // namespace

void NormalBullet::Init(std::shared_ptr<const WeaponData> weaponConfig, engine::Vector3 originPos,
                        engine::Vector3 originDir, bool isLast)
{
    _weaponData = std::move(weaponConfig);
    _originPos = originPos;
    _originDir = originDir;
    Alive = true;
    IsLastOne = isLast;
    _lastHit = engine::RaycastHit();
    if (_weaponData != nullptr) {
        if (_weaponData->UpgradeConfig != nullptr) {
            _damage = _weaponData->UpgradeConfig->damageGameNum;
            _criticalRate = _weaponData->UpgradeConfig->cri;
        }
        if (_weaponData->Config != nullptr) {
            _criticalMulti = _weaponData->Config->criDamageMulti;
        }
    }
    // A zero vector has no direction to face, so the old rotation stays.
    if (originDir.SqrMagnitude() > 0.0f) {
        GetTransform()->SetForward(originDir);
    }
    _currentAliveTime = 0.0f;
}

void NormalBullet::OnUpdate()
{
    const float dt = engine::Time::DeltaTime();
    _currentAliveTime += dt;
    // Checked before moving, so the frame in which the lifetime runs out neither moves the bullet
    // nor tests for a hit.
    if (_currentAliveTime >= _destroyDelay) {
        End();
        return;
    }
    engine::Transform* t = GetTransform();
    const engine::Vector3 p0 = t->Position();
    const engine::Vector3 step = _originDir * (dt * _moveSpeed);
    const engine::Vector3 p1 = p0 + step;
    t->SetPosition(p1);
    const float length = step.Magnitude();
    if (length <= 0.0f) {
        return;
    }
    // Dividing by the step's own length gives a unit ray whatever the length of _originDir: a step
    // of (0, 3, 4) becomes direction (0, 0.6, 0.8) over 5 units, just the stretch flown.
    const int count = engine::Physics::RaycastNonAlloc(engine::Ray(p0, step / length), std::span(_hitResults), length,
                                                       engine::Physics::DefaultRaycastLayers());
    if (count <= 0) {
        return;
    }
    // Nearest first; of equal distances the earlier entry.
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        // Distances of 0.9, 0.4 and 0.4 select index 1.
        if (_hitResults[static_cast<size_t>(i)].distance < _hitResults[static_cast<size_t>(nearest)].distance) {
            nearest = i;
        }
    }
    const engine::RaycastHit& hit = _hitResults[static_cast<size_t>(nearest)];
    _lastHit = hit;
    engine::Collider* collider = hit.collider.Get();
    // With no collider to name, OnHit gets null and still ends the bullet.
    OnHit(collider != nullptr ? collider->GetTransform() : nullptr, hit.point);
}

void NormalBullet::OnHit(engine::Transform* hitTrans, const engine::Vector3& hitPoint)
{
    if (!Alive) {
        return;
    }
    // Cleared before the target is told, so a call back into OnHit during the hit returns at once.
    Alive = false;
    // Bone data takes precedence over a prop on the same object; anything else just ends the
    // bullet.
    if (AnimatorBoneData* bone = hitTrans != nullptr ? hitTrans->GetComponent<AnimatorBoneData>() : nullptr) {
        const float multi = DamageRule::RollMulti(_criticalRate, _criticalMulti);
        if (DamageTarget* target = DamageTarget::Above(bone)) {
            // The multiplier travels apart from the damage: 50 with a critical factor of 2 arrives
            // as 50 and 2, and the target combines them. The push follows the bullet's facing.
            target->Hit(_damage, multi, DamageSource::Bullet, bone, hitPoint, GetTransform()->Forward() * _force);
        }
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::bulletHit, false, 1.0f);
    } else if (ShootableProp* prop = hitTrans != nullptr ? hitTrans->GetComponent<ShootableProp>() : nullptr) {
        prop->Hit();
    }
    End();
}

void NormalBullet::End()
{
    Alive = false;
    // The call runs on a copy, so the listener may clear or replace OnBulletDestroy meanwhile. It
    // comes before Dispose, while the bullet is not yet back in the pool.
    engine::Action<BulletBase*> callback = OnBulletDestroy;
    engine::InvokeIfSet(callback, this);
    Dispose();
}

void NormalBullet::Dispose()
{
    BulletBase::Dispose();
    // Drops the listener, so the next shot that reuses this object does not call the previous
    // one's.
    OnBulletDestroy = nullptr;
}

} // namespace Tarnwood
