#include "screens/progression/shop/UISignInWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISignInWindow, PlaceholderWindow>("Tarnwood.UISignInWindow");

} // namespace

} // namespace Tarnwood
