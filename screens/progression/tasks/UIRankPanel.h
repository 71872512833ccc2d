#pragma once

#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The ranking and military header: the Rank tab's panel of the main page (template
/// "Prefabs/UI/UIRankPanel/UIRankPanel"). Its full panel lands later; until then it is the titled frame
/// of PlaceholderPanel.
class UIRankPanel : public PlaceholderPanel
{
public:
    /// Refreshes the panel; the main page calls it whenever the tab is shown.
    void Init() {}

    ENGINE_FIELDS_INHERIT(UIRankPanel, PlaceholderPanel)
};

} // namespace Tarnwood
