#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The bag: the player's props and currencies (template "Prefabs/UI/UIBagPop/UIBagPop"). Its full screen lands later;
/// until then it is the titled frame of PlaceholderWindow.
class UIBagPop : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIBagPop, PlaceholderWindow)
};

} // namespace Tarnwood
