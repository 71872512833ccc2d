#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The lucky wheel (template "Prefabs/UI/UITrunWindow/UITrunWindow"). Its full screen lands later; until then it is the
/// titled frame of PlaceholderWindow.
class UITrunWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UITrunWindow, PlaceholderWindow)
};

} // namespace Tarnwood
