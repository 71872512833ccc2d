#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tarnwood {

class UIShopGoodItem;

/// A section of goods in the shop's Money or Prop tab: a fixed list of goods cells placed in the tab's template.
class UIShopGoodNode : public engine::Behaviour
{
public:
    /// The cells, in order.
    std::vector<engine::Ref<UIShopGoodItem>> _goods;

    /// Fills every cell in order (each time the tab is selected).
    void InitData();

    ENGINE_FIELDS_DERIVED(UIShopGoodNode, engine::Behaviour, _goods)
};

} // namespace Tarnwood
