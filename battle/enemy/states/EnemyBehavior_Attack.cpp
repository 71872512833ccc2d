/*
 * Runs a cycle of swing and pause on one timer. Enter fills the timer so the first Update can
 * start a swing; Update then restarts it at the swing's start and again at its end, so it measures
 * the blow's delay first and the pause afterwards. `_hasAttack` separates the two phases, and
 * SetAttackDir picks the claw just before each swing.
 */
#include "battle/enemy/states/EnemyBehavior_Attack.h"

#include "battle/enemy/EnemyBase.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/scene/Time.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"

namespace Tarnwood {

EnemyBehavior_Attack::EnemyBehavior_Attack(OrvelFramework::FSM<EnemyBehaviorState>* fsm, EnemyBase* target)
    : AbstractState(fsm, target)
{
    // SetAttackDir flips this before the first swing, so that swing uses the other arm.
    _isRight = engine::Random::Range(0, 2) == 0;
}

ClawDirection EnemyBehavior_Attack::ClawOf(bool isTop, bool isRight)
{
    if (isTop) {
        // A high swing marks a bottom corner and a low one a top corner.
        return isRight ? ClawDirection::BottomRight : ClawDirection::BottomLeft;
    }
    return isRight ? ClawDirection::TopRight : ClawDirection::TopLeft;
}

void EnemyBehavior_Attack::Enter()
{
    EnemyBase& e = *mTarget;
    e.FaceFocusTarget();
    _attackInterval = e.StageConfig() != nullptr ? e.StageConfig()->attackInterval : 0.0f;
    _damageInterval = e.Config() != nullptr ? e.Config()->damageInterval : 0.0f;
    _hasAttack = true;
    _currentTime = _attackInterval;
}

void EnemyBehavior_Attack::Update()
{
    EnemyBase& e = *mTarget;
    _currentTime += engine::Time::DeltaTime();
    float time = 0.0f;
    if (e.BaseLayerIs("Attack", &time)) {
        if (time >= 1.0f) {
            e.ChangeAnim(EnemyAnimState::Idle, 1.0f);
            _currentTime = 0.0f;
        } else if (!_hasAttack && _currentTime >= _damageInterval) {
            _hasAttack = true;
            e.Attack(_clawDir);
        }
        return;
    }
    // With `attackInterval` 2 and `damageInterval` 0.5, the blow falls 0.5 s into a swing and the
    // next swing starts 2 s after that one ends.
    if (_hasAttack && _currentTime >= _attackInterval) {
        SetAttackDir();
        e.ChangeAnim(EnemyAnimState::Attack, 1.0f);
        _currentTime = 0.0f;
        // Also stops a second start in the frames before the animator reports Attack.
        _hasAttack = false;
    }
}

void EnemyBehavior_Attack::SetAttackDir()
{
    _isRight = !_isRight;
    const int position = engine::Random::Range(0, 2);
    _isTop = position == 1;
    if (engine::Animator* animator = mTarget->Animator()) {
        animator->SetFloat("Attack_Pos", static_cast<float>(position));
        animator->SetBool("Attack_Right", _isRight);
    }
    _clawDir = ClawOf(_isTop, _isRight);
}

} // namespace Tarnwood
