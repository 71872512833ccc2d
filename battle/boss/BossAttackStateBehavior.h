#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tarnwood {

/// On the boss animator's attack sub-state machine: raises event 38 when the machine is left.
class BossAttackStateBehavior : public engine::StateMachineBehaviour
{
public:
    void OnStateMachineExit(engine::Animator& animator, int stateMachinePathHash) override;
};

} // namespace Tarnwood
