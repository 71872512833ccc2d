#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class Enemy_Animal;

/// The beast's death: the death animation at speed 1, and its body falls.
class EnemyBehavior_Animal_Die : public OrvelFramework::AbstractState<EnemyBehaviorState, Enemy_Animal>
{
public:
    using AbstractState::AbstractState;

    /// The death animation and the fall.
    void Enter() override;
};

} // namespace Tarnwood
