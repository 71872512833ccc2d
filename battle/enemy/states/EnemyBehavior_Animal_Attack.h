#pragma once

#include "battle/enemy/states/EnemyBehavior_Attack.h"

namespace Tarnwood {

class Enemy_Animal;

/// The beast's attack: as the melee attack, from its right and always from the beast's own side of the screen
/// (`_isTop`), without setting animator values for the arm or height.
class EnemyBehavior_Animal_Attack : public EnemyBehavior_Attack
{
public:
    /// A state of `fsm` for the beast `target`.
    EnemyBehavior_Animal_Attack(OrvelFramework::FSM<EnemyBehaviorState>* fsm, Enemy_Animal* target);

protected:
    /// The beast's side, from the right.
    void SetAttackDir() override;

private:
    Enemy_Animal* _animal;
};

} // namespace Tarnwood
