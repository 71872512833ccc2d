#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The weapon collection: the Weapon tab's panel of the main page and a window of its weapon button (template
/// "Prefabs/UI/UIWeaponWindow_New/UIWeaponWindow"). Its full screen lands later; until then it is the
/// titled frame of PlaceholderWindow.
class UIWeaponWindow_New : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UIWeaponWindow_New, PlaceholderWindow)
};

} // namespace Tarnwood
