/*
 * Clears before adding, so a repeated Init replaces the login module.
 */
#include "core/mallow/game/Modules.h"

#include "core/mallow/game/LoginModule.h"

namespace MallowAbandoned {

void Modules::Init()
{
    AllModules.clear();
    AllModules.push_back(std::make_unique<LoginModule>());
}

} // namespace MallowAbandoned
