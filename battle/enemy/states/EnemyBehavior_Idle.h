#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// An enemy waiting for its wave: the idle animation at speed 1.
class EnemyBehavior_Idle : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// The idle animation.
    void Enter() override;
};

} // namespace Tarnwood
