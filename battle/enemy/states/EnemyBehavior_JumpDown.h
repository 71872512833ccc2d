#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"
#include "engine/base/Vector3.h"

namespace Tarnwood {

class EnemyBase;

/// The jump down from the enemy's current jump-down node: the jump animations (Jump_Start, Jump_Loop, Jump_End,
/// GetUp) with the fall computed by the node, which starts with Jump_Start: the enemy moves at the node's horizontal
/// velocity for its fall time and drops under its gravity, never below the landing height. Once GetUp has played the
/// enemy walks on to the node after the jump node. A jump without a node, with no drop or with a gravity that does
/// not pull down lands in place.
class EnemyBehavior_JumpDown : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// Copies the jump from the node and starts the jump animation.
    void Enter() override;
    /// The fall, then the next animation.
    void Update() override;

    /// Whether the fall has started, and its two ends.
    bool InJump() const { return _inJump; }
    bool MoveEndV() const { return _moveEnd_V; }
    bool MoveEndH() const { return _moveEnd_H; }
    /// The landing height.
    float EndPosY() const { return _endPosY; }

private:
    float _gravity = -10.0f;
    engine::Vector3 _velocity_H_JumpDown;
    float _moveTime_JumpDown = 0.0f;
    float _offset_V_JumpDown = 0.0f;
    float _offset_H_JumpDown = 0.0f;
    float _endPosY = 0.0f;
    float _curretMoveTime = 0.0f;
    bool _inJump = false;
    bool _moveEnd_V = false;
    bool _moveEnd_H = false;
};

} // namespace Tarnwood
