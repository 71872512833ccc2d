#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: a grenade throw: the grenade goes into the hand when the throw animation plays, leaves it at the
/// animation's event, and at its end the character returns to Reload (when it came from an unfinished reload) or Idle.
class CharacterBehavior_Throw : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;

private:
    PlayerBehaviorState _previousState = PlayerBehaviorState::None;
    bool _hasCreateMissile = false;
};

} // namespace Tarnwood
