/*
 * Plays the climb and hands over to Walk when the base layer reports a time of 1 or more, the end
 * of one full play.
 */
#include "battle/enemy/states/EnemyBehavior_ClimbUp.h"

#include "battle/enemy/EnemyBase.h"

namespace Tarnwood {

void EnemyBehavior_ClimbUp::Enter()
{
    mTarget->ChangeAnim(EnemyAnimState::Climb, 1.0f);
}

void EnemyBehavior_ClimbUp::Update()
{
    float time = 0.0f;
    if (mTarget->BaseLayerIs("Climb", &time) && time >= 1.0f) {
        mFSM->ChangeState(EnemyBehaviorState::Walk);
    }
}

} // namespace Tarnwood
