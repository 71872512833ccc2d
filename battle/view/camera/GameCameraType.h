#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// The views of the battle's camera rig.
enum class GameCameraType : int32_t
{
    None = 0,
    /// The normal battle view, from the player's eyes.
    FirstPerson = 1,
    /// A view from behind the player.
    ThirdPerson = 2,
    /// The scope view.
    Aim = 3,
    /// The final-kill view of an enemy.
    EnemyView = 4,
};
ENGINE_ENUM_NAMES(GameCameraType, None, FirstPerson, ThirdPerson, Aim, EnemyView)

} // namespace Tarnwood
