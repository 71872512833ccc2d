#pragma once

#include "engine/base/EnumNames.h"

#include <cstdint>

namespace MallowFramework {

/// The level a view is closed by (UIMgr::CloseUIByLevel).
enum class UILevel : uint8_t
{
    None = 0,
    Level1 = 1,
    Level2 = 2,
    Level3 = 3,
    Common = 4,
};
ENGINE_ENUM_NAMES(UILevel, None, Level1, Level2, Level3, Common)

/// The sorting layer of a view: bottom views draw under normal ones, top views over them.
enum class UIDepth
{
    Bottom = 1,
    Normal = 2,
    Top = 3,
};
ENGINE_ENUM_NAMES(UIDepth, Bottom, Normal, Top)

/// How a view gets its panel.
enum class UICreateType
{
    Res = 0, // the view makes its panel from its resource id
    Go = 1,  // the view wraps an existing scene object
};
ENGINE_ENUM_NAMES(UICreateType, Res, Go)

} // namespace MallowFramework
