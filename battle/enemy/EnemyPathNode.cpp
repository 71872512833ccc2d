/*
 * Solves a path node's jump once, as the node wakes, as two separate motions: a free fall from
 * rest over the drop gives the duration, and the flat distance divided by that duration gives a
 * constant sideways velocity.
 */
#include "battle/enemy/EnemyPathNode.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<EnemyPathNode, engine::Behaviour>("Tarnwood.EnemyPathNode");

} // namespace

void EnemyPathNode::Awake()
{
    if (ActionType == EnemyActionType::JumpDown) {
        ComputeJump();
    }
}

void EnemyPathNode::ComputeJump()
{
    // Cleared first, so that an early return below leaves zero time and velocity instead of an
    // earlier jump's.
    _velocity_H_JumpDown = engine::Vector3::zero;
    _moveTime_JumpDown = 0.0f;
    _offset_V_JumpDown = 0.0f;
    _offset_H_JumpDown = 0.0f;
    engine::Transform* down = _downPos.Get();
    if (down == nullptr) {
        engine::Log::Error("Enemy path node '" + GetGameObject()->Name() +
                           "' jumps down but has no landing point: its enemies land in place.");
        return;
    }
    const engine::Vector3 node = GetTransform()->Position();
    const engine::Vector3 land = down->Position();
    const engine::Vector3 flat(land.x - node.x, 0.0f, land.z - node.z);
    _offset_H_JumpDown = flat.Magnitude();
    const float drop = node.y - land.y;
    // Past this check the drop and the pull are both nonzero, so the fall time is above zero and
    // can be divided by.
    if (drop <= 0.0f || Gravity >= 0.0f) {
        engine::Log::Error("Enemy path node '" + GetGameObject()->Name() + "' jumps down " + std::to_string(drop) +
                           " m with gravity " + std::to_string(Gravity) +
                           ": a jump needs a lower landing and a downward gravity; its enemies land in place.");
        return;
    }
    _offset_V_JumpDown = std::fabs(drop);
    // A 5 m drop at gravity -10 takes sqrt(2 * 5 / 10) = 1 s, so a landing 3 m away needs 3 m/s.
    _moveTime_JumpDown = std::sqrt(2.0f * _offset_V_JumpDown / std::fabs(Gravity));
    _velocity_H_JumpDown = flat / _moveTime_JumpDown;
}

} // namespace Tarnwood
