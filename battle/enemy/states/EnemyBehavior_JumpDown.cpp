/*
 * Carries the enemy through a jump on two tracks that run side by side in Update: the position,
 * moved along the arc copied from the node in Enter, and the chain of animations that ends in
 * Walk. `_inJump` lets the first track start once Jump_Start is seen, and `_moveEnd_V` holds the
 * second in Jump_Loop until the drop is done.
 */
#include "battle/enemy/states/EnemyBehavior_JumpDown.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyPathNode.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

void EnemyBehavior_JumpDown::Enter()
{
    EnemyBase& e = *mTarget;
    _inJump = false;
    e.ChangeJumpDownAnim(EnemyJumpAnimState::Jump_Start);
    const EnemyPathNode* node = e.GetCurrentPathNode();
    _gravity = node != nullptr ? node->Gravity : -10.0f;
    _velocity_H_JumpDown = node != nullptr ? node->Velocity_H_JumpDown() : engine::Vector3::zero;
    _moveTime_JumpDown = node != nullptr ? node->MoveTime_JumpDown() : 0.0f;
    _offset_V_JumpDown = node != nullptr ? node->Offset_V_JumpDown() : 0.0f;
    _offset_H_JumpDown = node != nullptr ? node->Offset_H_JumpDown() : 0.0f;
    _endPosY = e.GetTransform()->Position().y - _offset_V_JumpDown;
    _curretMoveTime = 0.0f;
    // A jump that cannot fall lands where it is.
    const bool inPlace = _gravity >= 0.0f || _offset_V_JumpDown <= 0.0f;
    // Marking both ends now makes Update leave the position alone and lets Jump_Loop end as soon
    // as it is reached.
    _moveEnd_V = inPlace;
    _moveEnd_H = inPlace;
}

void EnemyBehavior_JumpDown::Update()
{
    EnemyBase& e = *mTarget;
    if (_inJump) {
        const float dt = engine::Time::DeltaTime();
        _curretMoveTime += dt;
        engine::Transform* t = e.GetTransform();
        engine::Vector3 position = t->Position();
        if (!_moveEnd_H) {
            position += _velocity_H_JumpDown * dt;
            if (_curretMoveTime >= _moveTime_JumpDown) {
                _moveEnd_H = true;
            }
        }
        if (!_moveEnd_V) {
            const float t2 = _curretMoveTime * _curretMoveTime;
            // Height is worked out from the total time, not added up per frame, so frame length
            // does not bend the fall. From height 8 with a drop of 5 and gravity -10, `_endPosY`
            // is 3: y is 6.75 after 0.5 s and 3 after 1 s.
            float y = _endPosY + _offset_V_JumpDown + 0.5f * _gravity * t2;
            if (y <= _endPosY) {
                y = _endPosY;
                _moveEnd_V = true;
            }
            position.y = y;
        }
        t->SetPosition(position);
    }

    float time = 0.0f;
    if (e.BaseLayerIs("Jump_Start", &time)) {
        if (time < 1.0f) {
            // The move block above has already been passed, so the fall begins on the next update.
            _inJump = true;
        } else {
            e.ChangeJumpDownAnim(EnemyJumpAnimState::Jump_Loop);
        }
    } else if (e.BaseLayerIs("Jump_Loop")) {
        if (_moveEnd_V) {
            e.ChangeJumpDownAnim(EnemyJumpAnimState::Jump_End);
        }
    } else if (e.BaseLayerIs("Jump_End", &time)) {
        if (time >= 1.0f) {
            e.ChangeJumpDownAnim(EnemyJumpAnimState::GetUp);
        }
    } else if (e.BaseLayerIs("GetUp", &time)) {
        if (time >= 1.0f) {
            e.ChangeJumpDownAnim(EnemyJumpAnimState::None);
            mFSM->ChangeState(EnemyBehaviorState::Walk);
        }
    }
}

} // namespace Tarnwood
