#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// Whether the player has asked for the scope (the mirror) with the current weapon.
enum class MirrorMode : int32_t
{
    None = 0,
    Open = 1,
};
ENGINE_ENUM_NAMES(MirrorMode, None, Open)

/// Where the scope's crosshair is in its opening and closing.
enum class MirrorState : int32_t
{
    None = 0,
    Opening = 1,
    Opened = 2,
    Closing = 3,
};
ENGINE_ENUM_NAMES(MirrorState, None, Opening, Opened, Closing)

/// How a weapon's trigger works: held down on an aimed target (Auto) or fired when the finger lifts (Release).
enum class TriggerShootMode : int32_t
{
    Auto = 0,
    Release = 1,
};
ENGINE_ENUM_NAMES(TriggerShootMode, Auto, Release)

/// What dealt a hit to an enemy or the boss.
enum class DamageSource : int32_t
{
    Bullet = 0,
    Grenade = 1,
    Zombie_Explosion = 2,
    Explosive = 3,
};
ENGINE_ENUM_NAMES(DamageSource, Bullet, Grenade, Zombie_Explosion, Explosive)

} // namespace Tarnwood
