#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// The states of the player character's behaviour machine.
enum class PlayerBehaviorState : int32_t
{
    None = 0,
    Idle = 1,
    Run = 2,
    Aim = 3,
    Shoot = 4,
    Reload = 5,
    Die = 6,
    Jump = 7,
    Throw = 8,
    Inspect = 9,
    WaitForEnvAction = 10,
    ShootInMirror = 11,
    CloseMirror = 12,
};
ENGINE_ENUM_NAMES(PlayerBehaviorState, None, Idle, Run, Aim, Shoot, Reload, Die, Jump, Throw, Inspect, WaitForEnvAction,
                  ShootInMirror, CloseMirror)

/// The values of the player animator's integer parameter "State".
enum class PlayerAnimState : int32_t
{
    Idle = 0,
    Run = 1,
    Shoot = 2,
    Reload = 3,
    Jump = 4,
    ReloadLoop = 5,
    ReloadEnd = 6,
    Throw = 7,
    Inspect = 8,
};
ENGINE_ENUM_NAMES(PlayerAnimState, Idle, Run, Shoot, Reload, Jump, ReloadLoop, ReloadEnd, Throw, Inspect)

/// What the character does when it arrives at a path node.
enum class ArriveActionType : int32_t
{
    /// Run straight on to the next node.
    None = 0,
    /// Turn to the node's facing and let the next wave start.
    Prepare = 1,
    /// Run straight on (a leap over an obstacle).
    Jump = 2,
    /// Wait for the node's scene action to finish, then run on.
    WaitEnvAction = 3,
};
ENGINE_ENUM_NAMES(ArriveActionType, None, Prepare, Jump, WaitEnvAction)

} // namespace Tarnwood
