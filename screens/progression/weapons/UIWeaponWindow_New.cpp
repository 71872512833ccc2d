#include "screens/progression/weapons/UIWeaponWindow_New.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIWeaponWindow_New, PlaceholderWindow>("Tarnwood.UIWeaponWindow_New");

} // namespace

} // namespace Tarnwood
