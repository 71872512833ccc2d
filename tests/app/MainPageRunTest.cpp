// Scripted runs of the game on records written by saveseed: a new player's lobby starting the first stage by itself,
// the main page's tabs, locks, arrows, stage cells and start at mission 4, the first box's tutorial step at
// mission 3, the quit window's confirm and the settings switched to Korean; the Store tab's chests, goods and
// shortage popup, the bag's preview jumping into the shop, and a held box opened for gems. Screenshots are written
// beside the build (mainpage_run_*.png) for a look. At mission 13: the task window's claim, the pass window's track
// claim, the Rank tab's promotion closed by Escape, and the merit-points popup short of gems.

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

/// Whether the pixel at (x, y) of a 540 x 960 screenshot (from the bottom left, beside any label) shows the amber of
/// buttons and tabs.
bool Amber(const std::shared_ptr<engine::Texture2D>& shot, int x, int y)
{
    const engine::Color32 c(shot->GetPixel(x, y));
    return c.r > 200 && c.g > 120 && c.g < 210 && c.b < 90;
}

TEST_F(MainPageRun, AtMissionSixTheStoreOpensTheGoldChestByKeyAndItsShortageJumpsToTheGemPacks)
{
    Seed("--stage-num 6 --gold 100 --keys 1 --guides all");
    const RunOutput run =
        Game("--frames 440 --screenshot 140:" + Shot("store") + " --screenshot 200:" + Shot("store_chest") +
                 " --screenshot 340:" + Shot("store_end") + " --screenshot 395:" + Shot("store_shortage") +
                 " --screenshot 416:" + Shot("store_pulse") + " --screenshot 440:" + Shot("store_gems"),
             "Store.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    struct Look
    {
        const char* shot;
        int x, y;
        const char* what;
    };
    const Look looks[] = {{"store", 30, 857, "the Gifts tab is on"},
                          {"store_chest", 190, 280, "the chest window's claim button"},
                          {"store_end", 205, 857, "the Currency tab is on"},
                          {"store_shortage", 160, 384, "the shortage popup's jump"},
                          {"store_gems", 205, 857, "back on the Currency tab"}};
    for (const Look& look : looks) {
        auto shot = Load(look.shot);
        ASSERT_TRUE(shot) << look.shot;
        EXPECT_TRUE(Amber(shot, look.x, look.y)) << look.shot << ": " << look.what;
    }
}

TEST_F(MainPageRun, TheBagsMedkitPreviewJumpsToTheShopsMedkits)
{
    Seed("--stage-num 6 --guides all");
    const RunOutput run =
        Game("--frames 200 --screenshot 125:" + Shot("bag") + " --screenshot 155:" + Shot("bag_preview") +
                 " --screenshot 200:" + Shot("bag_medkits"),
             "Bag.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto medkits = Load("bag_medkits");
    ASSERT_TRUE(medkits);
    EXPECT_TRUE(Amber(medkits, 385, 857)) << "the shop shows its Items tab";
    EXPECT_FALSE(Amber(medkits, 30, 857));
}

TEST_F(MainPageRun, AtMissionFourABoxStartedLongAgoOpensForGemsFromItsSlot)
{
    Seed("--stage-num 4 --gold 100 --guides all --box Gold:1:1000");
    const RunOutput run =
        Game("--frames 200 --screenshot 140:" + Shot("box") + " --screenshot 200:" + Shot("box_open"), "Box.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"openbox\""), std::string::npos) << run.output;
    auto box = Load("box");
    ASSERT_TRUE(box);
    EXPECT_TRUE(Amber(box, 300, 300)) << "the window's gold button";
    auto open = Load("box_open");
    ASSERT_TRUE(open);
    EXPECT_TRUE(Amber(open, 190, 280)) << "the chest window's claim button";
}

TEST_F(MainPageRun, AtMissionThirteenTheTaskWindowClaimsAFinishedDailyTaskIntoTheRewardWindow)
{
    Seed("--stage-num 13 --guides all --military 420 --battle-points 260 --daily-done 1");
    const RunOutput run = Game(
        "--frames 200 --screenshot 125:" + Shot("tasks") + " --screenshot 195:" + Shot("tasks_claim"), "Tasks.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto tasks = Load("tasks");
    ASSERT_TRUE(tasks);
    EXPECT_TRUE(Amber(tasks, 150, 678)) << "the daily tab is on";
    auto claim = Load("tasks_claim");
    ASSERT_TRUE(claim);
    EXPECT_TRUE(Amber(claim, 190, 409)) << "the reward window's claim button";
}

TEST_F(MainPageRun, ThePassWindowsLevelTabClaimsATrackRewardOnItsCell)
{
    Seed("--stage-num 13 --guides all --battle-points 260 --pass-claimed 1");
    const RunOutput run =
        Game("--frames 250 --screenshot 140:" + Shot("pass") + " --screenshot 195:" + Shot("pass_levels") +
                 " --screenshot 245:" + Shot("pass_claim"),
             "Pass.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto levels = Load("pass_levels");
    ASSERT_TRUE(levels);
    EXPECT_TRUE(Amber(levels, 396, 653)) << "the level tab is on";
    auto claim = Load("pass_claim");
    ASSERT_TRUE(claim);
    EXPECT_TRUE(Amber(claim, 190, 409)) << "the reward window's claim button";
}

TEST_F(MainPageRun, TheRankTabsPromotionClosedByEscapeStillShowsItsChest)
{
    Seed("--stage-num 13 --guides all --military 1800");
    const RunOutput run =
        Game("--frames 260 --screenshot 135:" + Shot("rank") + " --screenshot 190:" + Shot("rank_promoted") +
                 " --screenshot 255:" + Shot("rank_chest"),
             "Promote.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto promoted = Load("rank_promoted");
    ASSERT_TRUE(promoted);
    EXPECT_TRUE(Amber(promoted, 190, 316)) << "the popup's continue button";
    auto chest = Load("rank_chest");
    ASSERT_TRUE(chest);
    EXPECT_TRUE(Amber(chest, 190, 280)) << "the chest window's claim button";
}

TEST_F(MainPageRun, TheMeritPointsPopupShortOfGemsOpensTheShortagePopup)
{
    Seed("--stage-num 13 --guides all --gold 30");
    const RunOutput run =
        Game("--frames 250 --screenshot 190:" + Shot("merit") + " --screenshot 245:" + Shot("merit_short"),
             "MeritShort.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "[Error]"), 1u) << run.output;
    EXPECT_NE(run.output.find("金块不足"), std::string::npos) << run.output;
    auto shortage = Load("merit_short");
    ASSERT_TRUE(shortage);
    EXPECT_TRUE(Amber(shortage, 160, 385)) << "the shortage popup's jump button";
}

} // namespace
