#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: the scope opened from the HUD button: once it has opened, the idle pose; a lifted finger fires
/// (the empty-gun click has no interval for a fire-on-release weapon); after a win, Inspect.
class CharacterBehavior_Aim : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;

private:
    float _playAudioInterval = 1.0f;
    float _runtimePlayAudioInterval = 1.0f;
    float _lastPlayAudioTime = 0.0f;
    bool _inIdleAnim = false;
};

} // namespace Tarnwood
