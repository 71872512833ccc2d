#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The daily tasks and achievements (template "Prefabs/UI/UITaskWindow/UITaskWindow"). Its full screen lands later;
/// until then it is the titled frame of PlaceholderWindow.
class UITaskWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UITaskWindow, PlaceholderWindow)
};

} // namespace Tarnwood
