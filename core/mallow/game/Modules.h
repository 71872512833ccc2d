#pragma once

#include "core/mallow/game/ModuleBase.h"

#include <memory>
#include <vector>

namespace MallowAbandoned {

/// The collection of modules.
class Modules
{
public:
    /// Runs Init().
    Modules() { Init(); }
    /// A new list holding one login module, not yet initialised.
    void Init();

    std::vector<std::unique_ptr<ModuleBase>> AllModules;
};

} // namespace MallowAbandoned
