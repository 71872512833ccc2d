// The game run by scripts that name objects and wait on the game (tests/app/scripts/, 540 x 960): the lobby driven
// by names with its screenshots and the normal quit's save; the device clock started by --utc-start; exit-now
// ending the process without a save; a fault stopping the run with its place and a last screenshot; the stats
// lines; the aim onto the battle view, a living head and a weak point; fights through the first stage and a Snipe
// stage; and the record printer.

#include "tests/app/ScriptedRun.h"

#include "engine/base/DateTime.h"
#include "engine/device/SaveStore.h"
#include "game/player/PlayerSave.h"
#include "settings/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using scriptedrun::Count;
using scriptedrun::RunOutput;

constexpr const char* kStart = "2026-01-05T08:00:00Z";

/// Ticks of a time `seconds` after the start.
int64_t TicksAfterStart(double seconds)
{
    return engine::DateTime(2026, 1, 5, 8, 0, 0, engine::DateTimeKind::Utc).AddSeconds(seconds).Ticks();
}

class ScriptLinesRun : public scriptedrun::ScriptedRun
{
protected:
    ScriptLinesRun() : ScriptedRun("scripts", "script_run_") { workDir_ = TARNWOOD_BINARY_DIR; }

    /// The record, parsed; fails the test when saveprint does not print it cleanly.
    nlohmann::ordered_json Record()
    {
        const RunOutput print = Print();
        EXPECT_EQ(print.exitCode, 0) << print.output;
        return nlohmann::ordered_json::parse(print.output, nullptr, false);
    }
};

TEST_F(ScriptLinesRun, TheLobbyDrivenByNamesQuitsWithItsSaveOnTheStartedClock)
{
    Seed("--stage-num 4 --guides all --money 1234");
    std::filesystem::remove(Shot("weapons"));
    std::filesystem::remove(Shot("page"));
    const RunOutput run = Game(std::string("--utc-start ") + kStart, "Lobby.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Lobby.input:6: the main page is up (frame "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto weapons = Load("weapons");
    auto page = Load("page");
    ASSERT_TRUE(weapons && page);
    // The weapon window's cards cover the page's map: the middle of the two screens differs.
    int differing = 0;
    for (int y = 300; y < 700; y += 20) {
        for (int x = 20; x < 520; x += 20) {
            differing += engine::Color32(weapons->GetPixel(x, y)) != engine::Color32(page->GetPixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 200);

    // The launch stamped the start time; the quit at frame 200 stamped the time of its frame (199 steps in).
    const nlohmann::ordered_json record = Record();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.begin().key(), "playerName") << "the fields in the record's order";
    EXPECT_EQ(record["loginTime"].get<int64_t>(), TicksAfterStart(0.0));
    EXPECT_NEAR(static_cast<double>(record["leaveTime"].get<int64_t>() - TicksAfterStart(0.0)) / 1e7, 199.0 / 30.0,
                1e-3);
}

TEST_F(ScriptLinesRun, AimTurnsTheBattleViewOntoItsTarget)
{
    const RunOutput run = Game("--stage 1 --frames 600", "Aim.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex stop(R"(Aim\.input:4: at the stop \(frame ([0-9]+)\))");
    const std::regex aimed(R"(Aim\.input:6: aimed \(frame ([0-9]+)\))");
    std::smatch atStop, atAimed;
    ASSERT_TRUE(std::regex_search(run.output, atStop, stop)) << run.output;
    ASSERT_TRUE(std::regex_search(run.output, atAimed, aimed)) << run.output;
    const int frames = std::stoi(atAimed[1]) - std::stoi(atStop[1]);
    EXPECT_GT(frames, 3) << "the view had to turn";
    EXPECT_LT(frames, 60) << "the aim settles within two seconds";
}

TEST_F(ScriptLinesRun, AimFindsALivingEnemysHeadAndABossWeakPointByTheirTags)
{
    const RunOutput walker = Game("--stage 1 --frames 1500", "EnemyHead.input");
    ASSERT_EQ(walker.exitCode, 0) << walker.output;
    EXPECT_NE(walker.output.find("EnemyHead.input:6: aimed at a head"), std::string::npos) << walker.output;
    const RunOutput boss = Game("--stage 12 --frames 2500", "WeakPoint.input");
    ASSERT_EQ(boss.exitCode, 0) << boss.output;
    EXPECT_NE(boss.output.find("WeakPoint.input:6: aimed at a weak point"), std::string::npos) << boss.output;
}

TEST_F(ScriptLinesRun, FightWinsTheFirstStageWithTheCrossbow)
{
    drawn_ = false;
    const RunOutput run = Game("--stage 1 --frames 7000", "Fight.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u) << run.output;
    EXPECT_NE(run.output.find("Fight.input:5: the result window"), std::string::npos) << run.output;
}

TEST_F(ScriptLinesRun, FightWinsASnipeStageShootingOnlyWhatItCanSee)
{
    Seed("--stage-num 13 --guides all");
    drawn_ = false;
    const RunOutput run = Game("--stage 6 --frames 7500", "FightSnipe.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << run.output;
    EXPECT_NE(run.output.find("FightSnipe.input:7: the win"), std::string::npos) << run.output;
}

TEST_F(ScriptLinesRun, ExitNowEndsTheProcessWithoutTheQuitsSave)
{
    Seed("--stage-num 4 --guides all");
    const nlohmann::ordered_json seeded = Record();
    ASSERT_TRUE(seeded.is_object());
    const RunOutput run = Game(std::string("--utc-start ") + kStart + " --frames 400", "ExitNow.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "OnApplicationQuit"), 0u) << run.output;
    // Only the launch wrote the record (its login time); nothing stamped the leave time.
    const nlohmann::ordered_json record = Record();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["loginTime"].get<int64_t>(), TicksAfterStart(0.0));
    EXPECT_EQ(record["leaveTime"], seeded["leaveTime"]);
}

TEST_F(ScriptLinesRun, AFaultStopsTheRunNamingItsPlaceAndLeavesTheLastScreen)
{
    Seed("--stage-num 4 --guides all --money 1234");
    const std::string lastScreen = std::string(TARNWOOD_BINARY_DIR) + "/Unmet-failed.png";
    std::filesystem::remove(lastScreen);
    const RunOutput run = Game("--frames 400", "Unmet.input");
    EXPECT_EQ(run.exitCode, 5) << run.output;
    const std::regex fault(R"(Unmet\.input:3: expected '\*\*/TopBar/Money/Text' to read "99", but it reads "1234" )"
                           R"(\(frame [0-9]+\))");
    EXPECT_TRUE(std::regex_search(run.output, fault)) << run.output;
    EXPECT_NE(run.output.find("tarnwood: the input script stopped: "), std::string::npos) << run.output;
    auto shot = engine::Texture2D::FromFile(lastScreen);
    ASSERT_TRUE(shot) << run.output;
    EXPECT_NE(engine::Color32(shot->GetPixel(270, 54)), engine::Color32(shot->GetPixel(270, 480)))
        << "the lobby, not a blank frame";

    // A run that ends before its script does is a fault of the line still running; so is an unreadable script.
    const RunOutput shortRun = Game("--frames 60", "Long.input");
    EXPECT_EQ(shortRun.exitCode, 5) << shortRun.output;
    EXPECT_NE(shortRun.output.find("Long.input:3: the run ended before the script did (--frames) (frame 60)"),
              std::string::npos)
        << shortRun.output;
}

TEST_F(ScriptLinesRun, StatsLinesCountTheSceneThePoolTheAssetsAndTheHeap)
{
    const RunOutput run = Game("--frames 60 --stats 20");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex line(R"(\[Info\] Stats: frame (20|40|60), ([0-9]+) scene objects, ([0-9]+) pooled, ([0-9]+) )"
                          R"(assets, ([0-9]+) heap bytes)");
    int lines = 0;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line); it != std::sregex_iterator();
         ++it) {
        ++lines;
        EXPECT_GT(std::stoll((*it)[2]), 10) << it->str();
        EXPECT_GT(std::stoll((*it)[4]), 0) << it->str();
        EXPECT_GT(std::stoll((*it)[5]), 1'000'000) << it->str();
    }
    EXPECT_EQ(lines, 3) << run.output;
}

TEST_F(ScriptLinesRun, TheRecordPrinterReadsTheGamesSaveAndSaysWhenItDoesNot)
{
    // No save at all.
    std::filesystem::create_directories(data_);
    EXPECT_EQ(Print().exitCode, 1);

    // A record with a field that does not fit: printed, with the loader's complaint in the exit code.
    {
        Tarnwood::PlayerSave save(data_ / Tarnwood::PlayerSave::kFileName);
        ASSERT_TRUE(save.Open());
        save.Store().Set(std::string(Tarnwood::PlayerSave::kKey),
                         nlohmann::json{{"playerName", "Scout"}, {"language", "not a number"}});
        ASSERT_TRUE(save.Store().Save());
    }
    RunOutput print = Print();
    EXPECT_EQ(print.exitCode, 3);
    EXPECT_NE(print.output.find("\"playerName\": \"Scout\""), std::string::npos) << print.output;
    EXPECT_EQ(print.output.find(std::string(settings::SavePassword())), std::string::npos);

    // A damaged file is no record.
    std::ofstream(data_ / Tarnwood::PlayerSave::kFileName, std::ios::trunc) << "garbage";
    std::filesystem::remove(data_ / (std::string(Tarnwood::PlayerSave::kFileName) + ".bak"));
    EXPECT_EQ(Print().exitCode, 1);
}

} // namespace
