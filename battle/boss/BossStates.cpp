/*
 * Holds what the boss does in each behaviour state; CloseBoss owns the state machine and updates
 * it. Idle leaves by timer and the interrupt by clip progress, while Attack waits for CloseBoss to
 * move it on.
 */
#include "battle/boss/BossStates.h"

#include "battle/boss/CloseBoss.h"
#include "engine/scene/Time.h"
#include "game/config/rows/BossStageConfig.h"

namespace Tarnwood {

void Behavior_Idle_CloseBoss::Enter()
{
    mTarget->SetAnimState(BossNormalAnimType::Idle);
    _currentTime = 0.0f;
    const auto& row = mTarget->StageConfig();
    _attackInterval = row != nullptr ? row->attackInterval : 0.0f;
}

void Behavior_Idle_CloseBoss::Update()
{
    if (!mTarget->EnableBehavior) {
        return;
    }
    _currentTime += engine::Time::DeltaTime();
    // With an interval of 2 and frames of 0.5 s, the fourth update attacks. Without a row the
    // interval is 0 and the first enabled update does.
    if (_currentTime >= _attackInterval) {
        mTarget->Attack();
    }
}

void Behavior_Attack_CloseBoss::Enter()
{
    mTarget->PlayNextAttack();
}

void Behavior_Interrupt_CloseBoss::Enter()
{
    mTarget->SetAttackType(BossAttackAnimType::Break);
    mTarget->SetAnimState(BossNormalAnimType::Hit);
}

void Behavior_Interrupt_CloseBoss::Update()
{
    float normalizedTime = 0.0f;
    if (mTarget->BaseLayerIs("Hit", &normalizedTime) && normalizedTime >= 0.9f) {
        mFSM->ChangeState(BossBehaviorType::Idle);
    }
}

void Behaivor_Die_CloseBoss::Enter()
{
    mTarget->SetAnimState(BossNormalAnimType::Die);
}

} // namespace Tarnwood
