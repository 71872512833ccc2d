/*
 * Flies a thrown object along a curve worked out from its release. Update computes the position
 * afresh from the start point, the start velocity and the total time, so errors do not add up from
 * frame to frame. The ray then covers the straight line between the old and new positions, and a
 * contact passes to the virtual OnHit.
 */
#include "battle/weapon/MissileBase.h"

#include "engine/base/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "platform/assets/Layers.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<MissileBase, engine::Behaviour>("Tarnwood.MissileBase");

} // namespace

void MissileBase::Awake()
{
    _layerMask = engine::LayerMask::GetMask({Layers::DieEnemy, Layers::Enemy, Layers::Env});
    // Worked out once: a Gravity of -9.8 gives -4.9, and a later change of Gravity does not reach
    // the flight.
    _halfAcceleration = engine::Vector3(0.0f, Gravity * 0.5f, 0.0f);
}

void MissileBase::StartMove(const engine::Vector3& startPos, const engine::Vector3& startDir,
                            engine::Action<MissileBase*> onHitCallback)
{
    _enableMove = true;
    _startPos = startPos;
    GetTransform()->SetPosition(startPos);
    _onHitCallback = std::move(onHitCallback);
    _curMoveTime = 0.0f;
    _startVelocity = startDir * DefaultSpeed;
}

void MissileBase::Update()
{
    if (!_enableMove) {
        return;
    }
    engine::Transform* t = GetTransform();
    const engine::Vector3 p0 = t->Position();
    _curMoveTime += engine::Time::DeltaTime();
    const float time = _curMoveTime;
    // Thrown level at 15 units a second, it is 15 units ahead and 4.9 below the start after one
    // second.
    const engine::Vector3 p1 = _startPos + _startVelocity * time + _halfAcceleration * (time * time);
    t->SetPosition(p1);
    const engine::Vector3 step = p1 - p0;
    const float length = step.Magnitude();
    if (length <= 0.0f) {
        return;
    }
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(p0, step, hit, length, _layerMask)) {
        // The object already stands at the end of the step here, so OnHit may see a position
        // slightly past the contact.
        OnHit();
    }
}

void MissileBase::OnHit()
{
    // Disposing first lets the callback start a new flight on this object without having it
    // stopped afterwards.
    Dispose();
    InvokeHitCallback();
}

void MissileBase::InvokeHitCallback()
{
    engine::Action<MissileBase*> callback = std::move(_onHitCallback);
    _onHitCallback = nullptr;
    engine::InvokeIfSet(callback, this);
}

void MissileBase::Dispose()
{
    _enableMove = false;
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace Tarnwood
