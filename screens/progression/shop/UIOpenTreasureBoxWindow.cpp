#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIOpenTreasureBoxWindow, PlaceholderWindow>("Tarnwood.UIOpenTreasureBoxWindow");

} // namespace

} // namespace Tarnwood
