// The game executable run headless: the demo scene is drawn and written as screenshots, without a display; the
// game itself starts from the launcher scene, makes and reloads its save, and stops cleanly on broken data.

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

struct RunResult
{
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::string& arguments)
{
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + TARNWOOD_EXE +
                          "' --assets '" + TARNWOOD_GAME_ASSETS + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        result.output.append(buffer, n);
    }
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class AppSmoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnwood_smoke_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    /// A run of the rendering demo scene (the build list starts the game itself), keeping its data in the test's
    /// folder.
    RunResult RunDemo(const std::string& arguments) const
    {
        return RunGame("--scene Scenes/Demo --data-dir '" + File("demo-data") + "' " + arguments);
    }

    std::filesystem::path dir_;
};

int Saturation(const engine::Color& c)
{
    engine::Color32 b(c);
    return std::max({b.r, b.g, b.b}) - std::min({b.r, b.g, b.b});
}

} // namespace

TEST_F(AppSmoke, AHeadlessRunDrawsTheDemoSceneIntoItsScreenshot)
{
    RunResult run = RunDemo("--headless --frames 10 --screenshot 10:" + File("shot.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto shot = engine::Texture2D::FromFile(File("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);
    // The sky of the demo is the lobby's navy; the middle holds many colours (models, texture, sparks).
    EXPECT_EQ(engine::Color32(shot->GetPixel(4, 955)), engine::Color32(20, 27, 45, 255));
    std::set<uint32_t> colours;
    for (int y = 200; y < 760; y += 4) {
        for (int x = 0; x < 540; x += 4) {
            engine::Color32 c(shot->GetPixel(x, y));
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(AppSmoke, ScreenshotsFollowTheSizeAndTheFramesAsked)
{
    RunResult run = RunDemo("--headless --size 200x300 --frames 4 --screenshot 2:" + File("a.png") +
                            " --screenshot 4:" + File("b.png") + " --screenshot 9:" + File("never.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"a.png", "b.png"}) {
        auto shot = engine::Texture2D::FromFile(File(name));
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->Width(), 200);
        EXPECT_EQ(shot->Height(), 300);
    }
    EXPECT_FALSE(std::filesystem::exists(File("never.png")));
    EXPECT_NE(run.output.find("never.png"), std::string::npos) << run.output;
}

TEST_F(AppSmoke, WithoutRenderingTheScreenIsOnlyTheCamerasClear)
{
    RunResult run = RunDemo("--no-render --frames 3 --screenshot 3:" + File("null.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = engine::Texture2D::FromFile(File("null.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(engine::Color32(shot->GetPixel(270, 480)), engine::Color32(20, 27, 45, 255));
}

#if TARNWOOD_HAS_INPUT
TEST_F(AppSmoke, AScriptedKeySwitchesTheDemoGrade)
{
    std::ofstream(File("keys.txt")) << "# toggle the colour grade\n2 key down T\n3 key up T\n";
    RunResult plain = RunDemo("--headless --frames 6 --screenshot 6:" + File("plain.png"));
    RunResult graded =
        RunDemo("--headless --frames 6 --input " + File("keys.txt") + " --screenshot 6:" + File("graded.png"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(graded.exitCode, 0) << graded.output;
    auto a = engine::Texture2D::FromFile(File("plain.png"));
    auto b = engine::Texture2D::FromFile(File("graded.png"));
    ASSERT_TRUE(a && b);
    // The ground below the models: blue-grey without the grade, nearly grey with it.
    EXPECT_GT(Saturation(a->GetPixel(270, 60)), 3 * Saturation(b->GetPixel(270, 60)) + 10);
}
#endif

TEST_F(AppSmoke, TheGameMakesItsSaveOnAFirstRunReachesTheLobbyAndLoadsTheSaveOnTheNext)
{
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(data);
    // 127.0.0.1 answers no time request: the clock falls back on the device's time without touching the network.
    const std::string arguments = "--no-render --frames 300 --data-dir '" + data.string() + "' --ntp-host 127.0.0.1";

    RunResult first = RunGame(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "player.esl")) << first.output;
    EXPECT_NE(first.output.find("Created a new player record."), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Procedure Launch -> Main"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("NTP is using device time."), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("The game stops"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("[Exception]"), std::string::npos) << first.output;

    RunResult second = RunGame(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Loaded the player record."), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Created a new player record."), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Procedure Launch -> Main"), std::string::npos) << second.output;
}

TEST_F(AppSmoke, ABrokenTableStopsTheGameWithOneClearMessageAndNoSave)
{
    const std::filesystem::path assets = dir_ / "assets";
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::copy(TARNWOOD_GAME_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data);
    std::ofstream(assets / "JsonData" / "StageConfig.json", std::ios::trunc) << "{ not a table";

    RunResult run = RunGame("--assets '" + assets.string() + "' --no-render --frames 60 --data-dir '" + data.string() +
                            "' --ntp-host 127.0.0.1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("tarnwood: cannot load the game data: JsonData/StageConfig: "), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(data / "player.esl"));
}

TEST_F(AppSmoke, ADataFolderTheGameCannotUseStopsItWithOneClearMessage)
{
    std::ofstream(File("data")) << "a file, not a folder";
    RunResult run = RunGame("--no-render --frames 60 --data-dir '" + File("data") + "' --ntp-host 127.0.0.1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("tarnwood: cannot load the player record: the data folder " + File("data") +
                              " cannot be used: Not a directory"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Created a new player record."), std::string::npos) << run.output;
}

TEST_F(AppSmoke, AMissingAssetsFolderIsAClearError)
{
    std::string command =
        std::string("'") + TARNWOOD_EXE + "' --no-render --frames 1 --assets '" + File("none") + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[512];
    std::string output;
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("does not exist"), std::string::npos) << output;
}
