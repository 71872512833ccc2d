#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Tarnwood::tools {

/// One option of saveseed: its name and argument, its help line, whether it may be given more than once, a check
/// of its argument (run once the tables are loaded, before the record is touched; answers an error or nothing) and
/// how it changes the record (through PlayerMgr's rules; answers an error or nothing). A new option is one more
/// entry of SaveSeedOptions().
struct SeedOption
{
    std::string name;
    std::string metavar;
    std::string help;
    bool repeatable = false;
    std::function<std::string(const std::string& value)> check;
    std::function<std::string(const std::string& value)> apply;
};

/// The options, in the order the help lists them.
const std::vector<SeedOption>& SaveSeedOptions();

/// A parsed command line: the data folder, the assets folder and the options in the order given.
struct SeedCommand
{
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::vector<std::pair<const SeedOption*, std::string>> options;
    bool help = false;
};

/// Reads the command line; answers an error or nothing.
std::string ParseSeedCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultAssets,
                             SeedCommand& command);
/// The usage text.
std::string SeedUsage();

/// Loads the tables from the command's assets and the folder's record (or makes a new player) as the game's launch
/// does, applies the options in order and writes the record. Needs a running engine::Runtime whose resources read
/// the command's assets. Answers an error or nothing; on an error the options' changes are not written (a folder
/// without a record still gets the new player's, as the launch writes it).
std::string RunSeed(const SeedCommand& command, std::ostream& out);

} // namespace Tarnwood::tools
