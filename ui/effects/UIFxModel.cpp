/*
 * Registers the abstract effect base under its name and holds no other code.
 */
#include "ui/effects/UIFxModel.h"

#include "engine/resources/Registration.h"

namespace MallowFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<UIFxModel, engine::Behaviour>("MallowFramework.UIFxModel");

} // namespace

} // namespace MallowFramework
