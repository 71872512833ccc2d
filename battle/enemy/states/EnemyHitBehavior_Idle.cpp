/*
 * Drops a pending hit on entry, then polls until a new one may be played.
 */
#include "battle/enemy/states/EnemyHitBehavior_Idle.h"

#include "battle/enemy/EnemyBase.h"
#include "engine/anim/Animator.h"

namespace Tarnwood {

void EnemyHitBehavior_Idle::Enter()
{
    mTarget->InHit = false;
}

void EnemyHitBehavior_Idle::Update()
{
    engine::Animator* animator = mTarget->Animator();
    // Layer indices 1 and 2 are read below, so the animator needs at least three layers.
    if (!mTarget->InHit || animator == nullptr || animator->LayerCount() < 3) {
        return;
    }
    if (animator->GetCurrentAnimatorStateInfo(1).IsName("HitIdle") &&
        animator->GetCurrentAnimatorStateInfo(2).IsName("HitIdle")) {
        mFSM->ChangeState(EnemyBehaviorState::Hit);
    }
}

} // namespace Tarnwood
