/*
 * Only starts the idle animation; nothing here leaves the state.
 */
#include "battle/enemy/states/EnemyBehavior_Idle.h"

#include "battle/enemy/EnemyBase.h"

namespace Tarnwood {

void EnemyBehavior_Idle::Enter()
{
    mTarget->ChangeAnim(EnemyAnimState::Idle, 1.0f);
}

} // namespace Tarnwood
