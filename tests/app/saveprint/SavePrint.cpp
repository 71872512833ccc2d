// saveprint: prints the player record of a data folder as JSON, every field in the record's own order, for scripted
// runs to check what a run saved. It reads the save through the game's loader with the build's save password,
// which it never prints.
//
//     saveprint --data-dir DIR
//
// Exit codes: 0 printed; 1 no record, or the save cannot be read; 2 a bad command line; 3 printed, but reading
// the record logged a warning or an error (on standard error).

#include "engine/base/Log.h"
#include "engine/resources/Json.h"
#include "game/player/Player.h"
#include "game/player/PlayerJson.h"
#include "game/player/PlayerSave.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 2 || args[0] != "--data-dir") {
        std::fprintf(stderr, "usage: saveprint --data-dir DIR\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(args[1]) / Tarnwood::PlayerSave::kFileName;
    int complaints = 0;
    const int subscription = engine::Log::Subscribe([&complaints](const engine::LogEntry& entry) {
        if (entry.level != engine::LogLevel::Info) {
            ++complaints;
        }
    });
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Log::SetStacksEnabled(false);

    Tarnwood::PlayerSave save(file);
    Tarnwood::Player player;
    if (!std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "saveprint: there is no save %s\n", file.string().c_str());
        return 1;
    }
    if (!save.Open() || !save.HasRecord() || !save.Load(player)) {
        std::fprintf(stderr, "saveprint: the save %s holds no readable record\n", file.string().c_str());
        return 1;
    }
    engine::Log::Unsubscribe(subscription);

    engine::json::Json record;
    engine::json::WriteContext context;
    engine::json::Write(record, player, context);
    std::cout << engine::json::Dump(record, 2) << '\n';
    return complaints == 0 ? 0 : 3;
}
