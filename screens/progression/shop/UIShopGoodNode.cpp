/*
 * Registers the goods section component and refills its cells in list order, passing over entries
 * whose reference yields no cell.
 */
#include "screens/progression/shop/UIShopGoodNode.h"

#include "engine/resources/Registration.h"
#include "screens/progression/shop/UIShopGoodItem.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopGoodNode, engine::Behaviour>("Tarnwood.UIShopGoodNode");

} // namespace

void UIShopGoodNode::InitData()
{
    for (const engine::Ref<UIShopGoodItem>& cell : _goods) {
        if (UIShopGoodItem* item = cell.Get()) {
            item->InitData();
        }
    }
}

} // namespace Tarnwood
