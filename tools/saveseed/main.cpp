// saveseed: writes a player record for scripted runs of the game (see the README).

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "game/services/NetworkClock.h"
#include "tools/saveseed/SaveSeed.h"

#include <cstdio>
#include <iostream>

namespace {

/// The device's clock, which the game falls back to without network time.
class DeviceClock final : public Tarnwood::NetworkClock
{
public:
    engine::DateTime Date() override { return engine::DateTime::UtcNow(); }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace Tarnwood::tools;
    SeedCommand command;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::string error = ParseSeedCommand(args, TARNWOOD_DEFAULT_ASSETS, command); !error.empty()) {
        std::fprintf(stderr, "saveseed: %s\n%s", error.c_str(), SeedUsage().c_str());
        return 2;
    }
    if (command.help) {
        std::cout << SeedUsage();
        return 0;
    }
    // The game's own lines of loading a record are noise here; warnings and errors still show.
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Runtime runtime;
    engine::SetupResources(runtime, command.assetsDir);
    Tarnwood::NetworkClock::Install(runtime, std::make_unique<DeviceClock>());
    const std::string error = RunSeed(command, std::cout);
    runtime.Quit();
    if (!error.empty()) {
        std::fprintf(stderr, "saveseed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
