#include "screens/progression/tasks/UIRankWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIRankWindow, PlaceholderWindow>("Tarnwood.UIRankWindow");

} // namespace

} // namespace Tarnwood
