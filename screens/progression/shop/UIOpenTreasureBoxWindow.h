#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// A held treasure box: start it, speed it up or open it (template
/// "Prefabs/UI/UIOpenTreasureBoxWindow/UIOpenTreasureBoxWindow"), opened with the box. Its full screen lands later;
/// until then it is the titled frame of PlaceholderWindow.
class UIOpenTreasureBoxWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIOpenTreasureBoxWindow, PlaceholderWindow)
};

} // namespace Tarnwood
