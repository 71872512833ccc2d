#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// The boss's behaviour states.
enum class BossBehaviorType : int32_t
{
    None = 0,
    Idle = 1,
    Walk = 2,
    Attack = 3,
    Die = 4,
    Hit = 5,
};
ENGINE_ENUM_NAMES(BossBehaviorType, None, Idle, Walk, Attack, Die, Hit)

/// The boss animator's integer "State".
enum class BossNormalAnimType : int32_t
{
    Idle = 0,
    Walk = 1,
    Hit = 2,
    Die = 3,
};
ENGINE_ENUM_NAMES(BossNormalAnimType, Idle, Walk, Hit, Die)

/// The boss animator's integer "AttackType": the attack played, or Break when an attack was interrupted.
enum class BossAttackAnimType : int32_t
{
    Break = -1,
    None = 0,
    Attack_Left = 1,
    Attack_Right = 2,
    Attack_Heavy = 3,
};
ENGINE_ENUM_NAMES(BossAttackAnimType, Break, None, Attack_Left, Attack_Right, Attack_Heavy)

/// When a group of weak points is shown: from the boss's creation (None), or during the attack of the same number.
enum class WeakPointGroupShowConditionType : int32_t
{
    None = 0,
    Attack_Left = 1,
    Attack_Right = 2,
    Attack_Heavy = 3,
};
ENGINE_ENUM_NAMES(WeakPointGroupShowConditionType, None, Attack_Left, Attack_Right, Attack_Heavy)

/// The kind of a weak-point group.
enum class WeakPointGroupType : int32_t
{
    Normal = 0,
};
ENGINE_ENUM_NAMES(WeakPointGroupType, Normal)

} // namespace Tarnwood
