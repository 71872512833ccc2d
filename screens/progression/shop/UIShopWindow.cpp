#include "screens/progression/shop/UIShopWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopWindow, PlaceholderWindow>("Tarnwood.UIShopWindow");

} // namespace

void UIShopWindow::JumpNode(GoodsType jumpType)
{
    _needJump = true;
    _jumpType = jumpType;
}

} // namespace Tarnwood
