#include "screens/progression/tasks/UITaskWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UITaskWindow, PlaceholderWindow>("Tarnwood.UITaskWindow");

} // namespace

} // namespace Tarnwood
