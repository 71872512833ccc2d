#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The ranking list and its rewards (template "Prefabs/UI/UIRankWindow/UIRankWindow"). Its full screen lands later;
/// until then it is the titled frame of PlaceholderWindow.
class UIRankWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIRankWindow, PlaceholderWindow)
};

} // namespace Tarnwood
