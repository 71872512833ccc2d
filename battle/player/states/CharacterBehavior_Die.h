#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: the older death state (it only rests the animator); it is not registered.
class CharacterBehavior_Die : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
};

} // namespace Tarnwood
