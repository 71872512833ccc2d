#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The bounty tasks: the Special Ops tab's panel of the main page (template
/// "Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow"). Its full panel lands later; until then it is the titled frame
/// of PlaceholderPanel.
class UIOfferTaskWindow : public PlaceholderPanel
{
public:
    /// Refreshes the panel; the main page calls it whenever the tab is shown.
    void Init() {}

    ENGINE_FIELDS_INHERIT(UIOfferTaskWindow, PlaceholderPanel)
};

} // namespace Tarnwood
