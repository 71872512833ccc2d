#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// Where an enemy's blow shows on the player's screen.
enum class ClawDirection : int32_t
{
    Left = 0,
    Right = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
};
ENGINE_ENUM_NAMES(ClawDirection, Left, Right, Center, TopLeft, TopRight, BottomLeft, BottomRight)

} // namespace Tarnwood
