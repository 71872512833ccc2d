#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class PlayerCharacterController;

/// The player's state: a shot with the scope: fires at once, closes the scope after the weapon's delay, plays the shoot
/// animation to its end, then reloads or rests; after a win, Inspect at once.
class CharacterBehavior_ShootInMirror
    : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;

private:
    bool _inShootAnim = false;
    bool _delayCloseEnd = false;
    float _enterTime = 0.0f;
    float _delay = 1.0f;
};

} // namespace Tarnwood
