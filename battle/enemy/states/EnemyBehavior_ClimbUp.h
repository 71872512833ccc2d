#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// The climb into the scene: the climb animation at speed 1, then Walk once it has played (through the machine,
/// so the enemy does not count as having started walking in the normal way).
class EnemyBehavior_ClimbUp : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// The climb animation.
    void Enter() override;
    /// Walk once the climb has played.
    void Update() override;
};

} // namespace Tarnwood
