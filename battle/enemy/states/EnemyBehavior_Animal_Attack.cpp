/*
 * Keeps the melee attack's timing but takes the claw from the beast's own side.
 */
#include "battle/enemy/states/EnemyBehavior_Animal_Attack.h"

#include "battle/enemy/Enemy_Animal.h"

namespace Tarnwood {

EnemyBehavior_Animal_Attack::EnemyBehavior_Animal_Attack(OrvelFramework::FSM<EnemyBehaviorState>* fsm,
                                                         Enemy_Animal* target)
    : EnemyBehavior_Attack(fsm, target), _animal(target)
{
    // Replaces the base's random arm; with no flip below, the claw is BottomRight for a top beast
    // and TopRight otherwise.
    _isRight = true;
}

void EnemyBehavior_Animal_Attack::SetAttackDir()
{
    _isTop = _animal->IsTop();
    _clawDir = ClawOf(_isTop, _isRight);
}

} // namespace Tarnwood
