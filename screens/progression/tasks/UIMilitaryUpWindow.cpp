#include "screens/progression/tasks/UIMilitaryUpWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIMilitaryUpWindow, PlaceholderWindow>("Tarnwood.UIMilitaryUpWindow");

} // namespace

} // namespace Tarnwood
