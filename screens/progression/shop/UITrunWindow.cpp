#include "screens/progression/shop/UITrunWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UITrunWindow, PlaceholderWindow>("Tarnwood.UITrunWindow");

} // namespace

} // namespace Tarnwood
