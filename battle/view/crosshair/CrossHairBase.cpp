#include "battle/view/crosshair/CrossHairBase.h"

#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<CrossHairBase, engine::Behaviour>("Tarnwood.CrossHairBase");

} // namespace

} // namespace Tarnwood
