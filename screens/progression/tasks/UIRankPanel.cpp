#include "screens/progression/tasks/UIRankPanel.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIRankPanel, PlaceholderPanel>("Tarnwood.UIRankPanel");

} // namespace

} // namespace Tarnwood
