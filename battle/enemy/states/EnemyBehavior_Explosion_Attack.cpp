/*
 * Attacks on entry with a centre claw, waiting for no animation.
 */
#include "battle/enemy/states/EnemyBehavior_Explosion_Attack.h"

#include "battle/enemy/EnemyBase.h"

namespace Tarnwood {

void EnemyBehavior_Explosion_Attack::Enter()
{
    mTarget->Attack(ClawDirection::Center);
}

} // namespace Tarnwood
