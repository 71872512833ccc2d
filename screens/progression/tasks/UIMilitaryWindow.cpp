#include "screens/progression/tasks/UIMilitaryWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIMilitaryWindow, PlaceholderWindow>("Tarnwood.UIMilitaryWindow");

} // namespace

} // namespace Tarnwood
