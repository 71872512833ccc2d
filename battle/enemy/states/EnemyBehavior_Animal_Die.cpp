/*
 * Does its whole work on entry: starts the death animation, then lets the body fall.
 */
#include "battle/enemy/states/EnemyBehavior_Animal_Die.h"

#include "battle/enemy/Enemy_Animal.h"

namespace Tarnwood {

void EnemyBehavior_Animal_Die::Enter()
{
    mTarget->ChangeAnim(EnemyAnimState::Die, 1.0f);
    mTarget->LetBodyFall();
}

} // namespace Tarnwood
