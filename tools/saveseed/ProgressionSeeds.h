#pragma once

#include "tools/saveseed/SaveSeed.h"

#include <vector>

namespace Tarnwood::tools {

/// Appends the options of the Special Ops tab, the lucky wheel and the sign-in calendar: the bounty tasks held and
/// finished, the sniper progress and today's sniper games, the sign-in count and claimed days, the wheel's counters.
void AddProgressionOptions(std::vector<SeedOption>& options);

} // namespace Tarnwood::tools
