#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// A hit reaction on upper layers: while a hit is pending, Hit once animator layers 1 and 2 both play
/// "HitIdle". No kind registers it.
class EnemyHitBehavior_Idle : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// Clears the pending hit.
    void Enter() override;
    /// Hit once both upper layers idle.
    void Update() override;
};

} // namespace Tarnwood
