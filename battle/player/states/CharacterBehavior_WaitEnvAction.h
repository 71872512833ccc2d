#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/fsm/AbstractState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class PlayerCharacterController;
class IEnvAction;

/// The player's state: waiting for the node's scene action (the path runs node actions itself; nothing enters this
/// state).
class CharacterBehavior_WaitEnvAction
    : public OrvelFramework::AbstractState<PlayerBehaviorState, PlayerCharacterController>
{
public:
    using AbstractState::AbstractState;

    /// Entering the state.
    void Enter() override;
    /// One frame.
    void Update() override;

private:
    IEnvAction* _envAction = nullptr;
    engine::Ref<engine::Component> _envActionComponent;
    bool _inAction = false;
};

} // namespace Tarnwood
