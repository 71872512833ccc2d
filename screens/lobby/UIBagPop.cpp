#include "screens/lobby/UIBagPop.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIBagPop, PlaceholderWindow>("Tarnwood.UIBagPop");

} // namespace

} // namespace Tarnwood
