// Scripted runs of the game on records written by saveseed: a new player's lobby starting the first stage by itself,
// the main page's tabs, locks, arrows, stage cells and start at mission 4, the first box's tutorial step at
// mission 3, the quit window's confirm and the settings switched to Korean. Screenshots are written beside the
// build (mainpage_run_*.png) for a look.

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunOutput
{
    int exitCode = -1;
    std::string output;
};

RunOutput Execute(const std::string& command)
{
    RunOutput run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class MainPageRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data_ = std::filesystem::temp_directory_path() /
                ("tarnwood_mainpage_" + std::to_string(getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data_);
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    /// saveseed with `options` on the test's data folder.
    void Seed(const std::string& options)
    {
        const RunOutput run = Execute(std::string("'") + TARNWOOD_SAVESEED + "' --assets '" + TARNWOOD_GAME_ASSETS +
                                      "' --data-dir '" + data_.string() + "' " + options);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    /// The game, headless at 540 x 960, on the test's data folder, with the script `input` (under
    /// tests/app/mainpage/) when given.
    RunOutput Game(const std::string& arguments, const std::string& input = "")
    {
        std::string command = std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + TARNWOOD_EXE +
                              "' --assets '" + TARNWOOD_GAME_ASSETS + "' --headless --size 540x960 --data-dir '" +
                              data_.string() + "' --ntp-host 127.0.0.1 " + arguments;
        if (!input.empty()) {
            command += std::string(" --input '") + TARNWOOD_SOURCE_DIR + "/tests/app/mainpage/" + input + "'";
        }
        return Execute(command);
    }
    static std::string Shot(const std::string& name)
    {
        return (std::filesystem::path(TARNWOOD_BINARY_DIR) / ("mainpage_run_" + name + ".png")).string();
    }
    static std::shared_ptr<engine::Texture2D> Load(const std::string& name)
    {
        return engine::Texture2D::FromFile(Shot(name));
    }

    std::filesystem::path data_;
};

TEST_F(MainPageRun, ANewPlayersLobbyStartsTheFirstStageByItselfOnce)
{
    const RunOutput run = Game("--frames 150");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
}

TEST_F(MainPageRun, AtMissionFourEveryTabLockArrowCellAndTheStartAnswer)
{
    Seed("--stage-num 4 --guides all");
    const RunOutput run = Game("--frames 300 --screenshot 60:" + Shot("page") + " --screenshot 80:" + Shot("lock") +
                                   " --screenshot 120:" + Shot("weapons") + " --screenshot 250:" + Shot("stage3"),
                               "Tabs.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << "only the start button starts: " << run.output;
    EXPECT_NE(run.output.find("\"join\":\"3\""), std::string::npos) << "the stage before the current one";
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    for (const char* name : {"page", "lock", "weapons", "stage3"}) {
        auto shot = Load(name);
        ASSERT_TRUE(shot) << name;
        const engine::Color32 start(shot->GetPixel(270, 54));
        if (std::string(name) != "weapons") {
            EXPECT_GT(start.r, 200) << name << ": the amber start button";
        }
    }
}

TEST_F(MainPageRun, AtMissionThreeTheSpotlightPointsAtTheFirstHeldBox)
{
    Seed("--stage-num 3 --guides 101,102,105,107,108,109 --box Gold:1");
    const RunOutput run = Game("--frames 70 --screenshot 65:" + Shot("firstbox"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"join\":\"401 \""), std::string::npos) << run.output;
    auto shot = Load("firstbox");
    ASSERT_TRUE(shot);
    // The first slot (its gold box) stays bright inside the hole; the screen beyond is darkened.
    const engine::Color32 slot(shot->GetPixel(75, 135));
    const engine::Color32 beyond(shot->GetPixel(400, 600));
    EXPECT_GT(static_cast<int>(slot.r) + slot.g + slot.b, static_cast<int>(beyond.r) + beyond.g + beyond.b);
}

TEST_F(MainPageRun, TheQuitWindowsConfirmSavesAndExitsCleanly)
{
    std::filesystem::remove(Shot("never"));
    Seed("--stage-num 4 --guides all");
    const auto seeded = std::filesystem::last_write_time(data_ / "player.esl");
    const RunOutput run =
        Game("--frames 600 --screenshot 80:" + Shot("quit") + " --screenshot 590:" + Shot("never"), "Quit.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(std::filesystem::last_write_time(data_ / "player.esl"), seeded) << "the record was written";
    EXPECT_TRUE(Load("quit"));
    EXPECT_FALSE(std::filesystem::exists(Shot("never"))) << "the game quit long before its last frame";
}

TEST_F(MainPageRun, TheSettingsSwitchTheGameToKorean)
{
    std::filesystem::remove(Shot("korean"));
    Seed("--stage-num 4 --guides all");
    const RunOutput run = Game("--frames 150 --screenshot 140:" + Shot("korean"), "Settings.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("---Korean"), std::string::npos) << run.output;
    EXPECT_TRUE(Load("korean"));
}

} // namespace
