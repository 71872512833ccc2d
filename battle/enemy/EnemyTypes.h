#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// The states of an enemy's behaviour machine.
enum class EnemyBehaviorState : int32_t
{
    None = 0,
    Idle = 1,
    Walk = 2,
    Die = 3,
    Attack = 4,
    Hit = 5,
    JumpDown = 6,
    ClimbUp = 7,
};
ENGINE_ENUM_NAMES(EnemyBehaviorState, None, Idle, Walk, Die, Attack, Hit, JumpDown, ClimbUp)

/// The values of an enemy animator's integer "State".
enum class EnemyAnimState : int32_t
{
    Idle = 0,
    Walk = 1,
    Die = 2,
    Attack = 3,
    Climb = 4,
};
ENGINE_ENUM_NAMES(EnemyAnimState, Idle, Walk, Die, Attack, Climb)

/// The values of an enemy animator's integer "JumpState" (None while not jumping).
enum class EnemyJumpAnimState : int32_t
{
    None = -1,
    Jump_Start = 0,
    Jump_Loop = 1,
    Jump_End = 2,
    GetUp = 3,
};
ENGINE_ENUM_NAMES(EnemyJumpAnimState, None, Jump_Start, Jump_Loop, Jump_End, GetUp)

/// How an enemy enters the scene (from its spawn node), or what a path node makes it do.
enum class EnemyActionType : int32_t
{
    None = 0,
    JumpDown = 1,
    ClimbUp = 2,
};
ENGINE_ENUM_NAMES(EnemyActionType, None, JumpDown, ClimbUp)

/// The body part a hit reaction shows.
enum class EnemyBodyType : int32_t
{
    None = 0,
    Head = 1,
    Spine = 2,
    RightShoulder = 3,
    LeftShoulder = 4,
    RightLeg = 5,
    LeftLeg = 6,
};
ENGINE_ENUM_NAMES(EnemyBodyType, None, Head, Spine, RightShoulder, LeftShoulder, RightLeg, LeftLeg)

/// When a spawn node spawns: when its wave starts (Dynamic) or when the battle starts, its enemies then waiting
/// for their wave (Static).
enum class EnemyNodeType : int32_t
{
    Dynamic = 0,
    Static = 1,
};
ENGINE_ENUM_NAMES(EnemyNodeType, Dynamic, Static)

} // namespace Tarnwood
