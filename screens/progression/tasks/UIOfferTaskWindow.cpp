#include "screens/progression/tasks/UIOfferTaskWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIOfferTaskWindow, PlaceholderPanel>("Tarnwood.UIOfferTaskWindow");

} // namespace

} // namespace Tarnwood
