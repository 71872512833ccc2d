#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// The bloater's attack at the end of its path: it bursts at once.
class EnemyBehavior_Explosion_Attack : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// The blast.
    void Enter() override;
};

} // namespace Tarnwood
