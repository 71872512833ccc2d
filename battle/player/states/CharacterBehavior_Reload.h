#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: reloading, driven by the animator: a whole clip after the reload animation, or a bullet per pass
/// of the loop until the clip is full (or the reserve is out), then the end animation; afterwards Run, Idle, or the end
/// of the reload.
class CharacterBehavior_Reload : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;
};

} // namespace Tarnwood
