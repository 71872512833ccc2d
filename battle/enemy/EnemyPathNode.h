#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// A node of an enemy path where the enemy jumps down to `_downPos`. When the node is made it computes the jump
/// from `Gravity`: the drop, the horizontal distance, the time to fall the drop, and the horizontal velocity that
/// covers the distance in that time. Other action types have no effect. A landing at the node's own height (or
/// above it), or a gravity that does not pull down, is logged and makes a jump that lands in place.
class EnemyPathNode : public engine::Behaviour
{
public:
    /// Computes the jump.
    void Awake() override;
    /// Computes the jump from the node's and the landing point's current positions.
    void ComputeJump();

    /// The horizontal velocity of the jump.
    const engine::Vector3& Velocity_H_JumpDown() const { return _velocity_H_JumpDown; }
    void SetVelocity_H_JumpDown(const engine::Vector3& v) { _velocity_H_JumpDown = v; }
    /// Seconds of the fall.
    float MoveTime_JumpDown() const { return _moveTime_JumpDown; }
    void SetMoveTime_JumpDown(float t) { _moveTime_JumpDown = t; }
    /// The drop (metres, at least 0).
    float Offset_V_JumpDown() const { return _offset_V_JumpDown; }
    void SetOffset_V_JumpDown(float v) { _offset_V_JumpDown = v; }
    /// The horizontal distance to the landing point.
    float Offset_H_JumpDown() const { return _offset_H_JumpDown; }
    void SetOffset_H_JumpDown(float h) { _offset_H_JumpDown = h; }

    /// What the node makes an enemy do (only JumpDown has an effect).
    EnemyActionType ActionType = EnemyActionType::None;
    /// The landing point.
    engine::Ref<engine::Transform> _downPos;
    /// Gravity of the jump, m/s² (below 0).
    float Gravity = -10.0f;

    ENGINE_FIELDS_DERIVED(EnemyPathNode, engine::Behaviour, ActionType, _downPos, Gravity)

private:
    engine::Vector3 _velocity_H_JumpDown;
    float _moveTime_JumpDown = 0.0f;
    float _offset_V_JumpDown = 0.0f;
    float _offset_H_JumpDown = 0.0f;
};

} // namespace Tarnwood
