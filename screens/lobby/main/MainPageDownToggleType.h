#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace Tarnwood {

/// The five tabs of the main page's bottom bar.
enum class MainPageDownToggleType : int32_t
{
    Store = 1,
    Weapon = 2,
    Play = 3,
    Juji = 4,
    Rank = 5,
};
ENGINE_ENUM_NAMES(MainPageDownToggleType, Store, Weapon, Play, Juji, Rank)

} // namespace Tarnwood
