#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The military ranks and their rewards (template "Prefabs/UI/UIMilitaryWindow/UIMilitaryWindow"). Its full screen
/// lands later; until then it is the titled frame of PlaceholderWindow.
class UIMilitaryWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIMilitaryWindow, PlaceholderWindow)
};

} // namespace Tarnwood
