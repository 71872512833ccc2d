#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: closing the scope opened from the HUD button, then Idle.
class CharacterBehavior_CloseMirror
    : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;
};

} // namespace Tarnwood
