#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace levelgen {

/// The levelgen command: `levelgen [--source-assets DIR] [--battle-components] [--depfile FILE] [--stamp FILE]
/// <layout.level.json> <assets-folder>`. Returns the process exit code; messages go to `err`.
int RunLevelgen(const std::vector<std::string>& args, std::ostream& err);

} // namespace levelgen
