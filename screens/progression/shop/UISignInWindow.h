#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The daily sign-in calendar (template "Prefabs/UI/UISignInWindow/UISignInWindow"). Its full screen lands later; until
/// then it is the titled frame of PlaceholderWindow.
class UISignInWindow : public PlaceholderWindow
{
public:
    ENGINE_FIELDS_INHERIT(UISignInWindow, PlaceholderWindow)
};

} // namespace Tarnwood
