/*
 * Registers CustomScrollItem as a component under its class name during static initialisation.
 */
#include "ui/lists/CustomScrollItem.h"

#include "engine/resources/Registration.h"

namespace {

const auto kRegistration = engine::RegisterComponent<CustomScrollItem, engine::Behaviour>("CustomScrollItem");

} // namespace
