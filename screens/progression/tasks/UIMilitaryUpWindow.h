#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The announcement of a new military rank (template "Prefabs/UI/UIMilitaryUpWindow/UIMilitaryUpWindow"). Its full
/// screen lands later; until then it is the titled frame of PlaceholderWindow.
class UIMilitaryUpWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIMilitaryUpWindow, PlaceholderWindow)
};

} // namespace Tarnwood
