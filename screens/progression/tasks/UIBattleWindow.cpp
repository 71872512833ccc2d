#include "screens/progression/tasks/UIBattleWindow.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIBattleWindow, PlaceholderWindow>("Tarnwood.UIBattleWindow");

} // namespace

} // namespace Tarnwood
