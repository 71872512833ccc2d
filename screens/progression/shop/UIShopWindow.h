#pragma once

#include "core/types/GameTypes.h"
#include "screens/lobby/PlaceholderScreen.h"

namespace Tarnwood {

/// The shop: the Store tab's panel of the main page (template "Prefabs/UI/UIShopWindow/UIShopWindow"). Its full
/// screen lands later; until then it is the titled frame of PlaceholderWindow that remembers where it was asked to
/// jump.
class UIShopWindow : public PlaceholderWindow
{
public:
    /// Requests a jump to the section of `jumpType`: remembered as the pending jump.
    void JumpNode(GoodsType jumpType);

    /// A jump is pending.
    bool _needJump = false;
    /// The section of the pending (or last) jump.
    GoodsType _jumpType = GoodsType::Gold;

    ENGINE_FIELDS_INHERIT(UIShopWindow, PlaceholderWindow)
};

} // namespace Tarnwood
