#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: the resting state at a stop: fires (hold-to-fire on an aimed target, or on release with the
/// scope open), opens the scope of a fire-on-release weapon while the finger is down and closes it again when the
/// finger lifts before it has opened; after a win, Inspect. An empty gun clicks at most once a second.
class CharacterBehavior_Idle : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;

private:
    float _playAudioInterval = 1.0f;
    float _lastPlayAudioTime = 0.0f;
};

} // namespace Tarnwood
