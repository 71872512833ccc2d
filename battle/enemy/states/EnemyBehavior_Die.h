#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// A dead enemy: nothing more happens until it goes back to the pool.
class EnemyBehavior_Die : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;
};

} // namespace Tarnwood
