#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: the hold-to-fire loop: the shoot animation's events fire and leave it; a dead character returns
/// to Idle.
class CharacterBehavior_Shoot : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;
};

} // namespace Tarnwood
