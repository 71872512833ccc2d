#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The battle pass (template "Prefabs/UI/UIBattleWindow/UIBattleWindow"). Its full screen lands later; until then it is
/// the titled frame of PlaceholderWindow.
class UIBattleWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIBattleWindow, PlaceholderWindow)
};

} // namespace Tarnwood
