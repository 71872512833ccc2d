// Scripted runs of the game on records written by saveseed: a new player's lobby starting the first stage by itself,
// the main page's tabs, locks, arrows, stage cells and start at mission 4, the first box's tutorial step at
// mission 3, the lobby's figure turned by a drag and a stage started from its panel in the district at mission 5,
// the quit window's confirm and the settings switched to Korean; the Store tab's chests, goods and
// shortage popup, the bag's preview jumping into the shop, and a held box opened for gems; at mission 10 the Special
// Ops tab starting a sniper level, claiming and starting bounty tasks, the lucky wheel's free spin and the sign-in
// calendar's claim; at mission 13 the task window's claim, the pass window's track claim, the Rank tab's promotion
// closed by Escape and the merit-points popup short of gems. Screenshots are written beside the build
// (mainpage_run_*.png) for a look.

#include "tests/app/ScriptedRun.h"

#include "engine/base/Color.h"

#include <filesystem>
#include <string>

namespace {

using scriptedrun::Count;
using scriptedrun::RunOutput;

// Each test writes a player record with Seed, plays an input script on it with Game, and then
// judges the run by its log and by single pixels of the screenshots. Seed has to come before Game,
// as the game reads the record when it starts. The frames of the screenshots are matched to the
// steps of the script, so the two must be changed together. Log lines prove what was started or
// claimed, and amber pixels prove which button or tab was on the screen.
class MainPageRun : public scriptedrun::ScriptedRun
{
protected:
    MainPageRun() : ScriptedRun("mainpage", "mainpage_run_") {}
};

TEST_F(MainPageRun, ANewPlayersLobbyStartsTheFirstStageByItselfOnce)
{
    // No Seed here: the run has no prepared record, so the game treats the player as new. No
    // script is given either, so the start can only come from the lobby itself.
    const RunOutput run = Game("--frames 150");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
}

TEST_F(MainPageRun, AtMissionFourEveryTabLockArrowCellAndTheStartAnswer)
{
    // All guide steps are marked as done, which keeps a tutorial from covering the page or taking
    // the scripted taps.
    Seed("--stage-num 4 --guides all");
    const RunOutput run = Game("--frames 300 --screenshot 60:" + Shot("page") + " --screenshot 80:" + Shot("lock") +
                                   " --screenshot 120:" + Shot("weapons") + " --screenshot 250:" + Shot("stage3"),
                               "Tabs.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Exactly one, since the script also taps tabs, locks, arrows and cells: a second entry would
    // mean that one of those started a battle.
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << "only the start button starts: " << run.output;
    EXPECT_NE(run.output.find("\"join\":\"3\""), std::string::npos) << "the stage before the current one";
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    for (const char* name : {"page", "lock", "weapons", "stage3"}) {
        auto shot = Load(name);
        ASSERT_TRUE(shot) << name;
        const engine::Color32 start(shot->GetPixel(270, 54));
        // The weapons picture shows another tab, where this place does not hold the start button.
        // The other three must show it.
        if (std::string(name) != "weapons") {
            EXPECT_GT(start.r, 200) << name << ": the amber start button";
        }
    }
}

TEST_F(MainPageRun, AtMissionFiveADragTurnsTheFigureAndATapOnTheCurrentStagesPanelStartsIt)
{
    Seed("--stage-num 5 --guides all");
    // Frame 58 is before the drag and frame 80 after it. The tap on the panel comes later, when
    // both pictures are taken.
    const RunOutput run = Game(
        "--frames 130 --screenshot 58:" + Shot("lobby") + " --screenshot 80:" + Shot("lobby_turned"), "Lobby.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << run.output;
    EXPECT_NE(run.output.find("\"join\":\"5\""), std::string::npos) << "the current stage";
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto before = Load("lobby");
    auto turned = Load("lobby_turned");
    ASSERT_TRUE(before && turned);
    // The figure's picture (the middle of the screen) changed with the drag.
    int changed = 0;
    // A grid of 21 rows by 13 columns gives 273 samples, and more than 30 must differ. The rest
    // may be backdrop that does not turn with the figure.
    for (int y = 380; y < 590; y += 10) {
        for (int x = 200; x < 330; x += 10) {
            changed += engine::Color32(before->GetPixel(x, y)) != engine::Color32(turned->GetPixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 30) << "the figure turned";
}

TEST_F(MainPageRun, AtMissionThreeTheSpotlightPointsAtTheFirstHeldBox)
{
    // Step 401 is not in the list of finished guides, so it is still due, and the seeded gold box
    // gives its spotlight a target. With 401 in the list the step would not be expected to run.
    Seed("--stage-num 3 --guides 101,102,105,107,108,109 --box Gold:1");
    const RunOutput run = Game("--frames 70 --screenshot 65:" + Shot("firstbox"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The blank behind the number is part of the logged text, so the search has to contain it.
    EXPECT_NE(run.output.find("\"join\":\"401 \""), std::string::npos) << run.output;
    auto shot = Load("firstbox");
    ASSERT_TRUE(shot);
    // The first slot (its gold box) stays bright inside the hole; the screen beyond is darkened.
    const engine::Color32 slot(shot->GetPixel(75, 135));
    const engine::Color32 beyond(shot->GetPixel(400, 600));
    // Compares the sums of the three channels, so the check asks for more light in the hole
    // without fixing a colour for the box.
    EXPECT_GT(static_cast<int>(slot.r) + slot.g + slot.b, static_cast<int>(beyond.r) + beyond.g + beyond.b);
}

TEST_F(MainPageRun, TheQuitWindowsConfirmSavesAndExitsCleanly)
{
    // The pictures stay beside the build after a run. One left from earlier would make the last
    // check fail although this run quit in time.
    std::filesystem::remove(Shot("never"));
    Seed("--stage-num 4 --guides all");
    // Taken after Seed and before Game: the later time must then come from the game's own writing,
    // not from the seeding.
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
    // Removes an older picture, so that loading it at the end proves that this run has written
    // one.
    std::filesystem::remove(Shot("korean"));
    Seed("--stage-num 4 --guides all");
    const RunOutput run = Game("--frames 150 --screenshot 140:" + Shot("korean"), "Settings.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("---Korean"), std::string::npos) << run.output;
    EXPECT_TRUE(Load("korean"));
}

TEST_F(MainPageRun, AtMissionTenTheSpecialOpsTabStartsTheCurrentSniperLevel)
{
    // The seeded position 1:3 is the third level of the first chapter, which the log then reports
    // as 1103.
    Seed("--stage-num 10 --guides all --offer-tasks 2,10,5:done --offer-finished 4 --snipe 1:3 --snipe-played 2");
    const RunOutput run = Game("--frames 140 --screenshot 100:" + Shot("specialops"), "SpecialOps.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"join\":\"1103\""), std::string::npos) << "level 3 of chapter 1: " << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto shot = Load("specialops");
    ASSERT_TRUE(shot);
    EXPECT_GT(engine::Color32(shot->GetPixel(241, 559)).r, 200) << "the current level's amber start button";
}

TEST_F(MainPageRun, AFinishedBountyClaimsThroughTheDoubledWindowAndPlayStartsTheNext)
{
    // Three tasks are seeded and the last carries the done mark. The script claims that one and
    // then plays, and the log must name bounty_2, the first of the list.
    Seed("--stage-num 10 --guides all --offer-tasks 2,10,5:done --offer-finished 4");
    const RunOutput run = Game("--frames 220 --screenshot 130:" + Shot("bountyclaim"), "Bounty.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"join\":\"bounty_2\""), std::string::npos) << run.output;
    // One entry for the whole run: the claim by itself must not start a battle.
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << run.output;
    auto shot = Load("bountyclaim");
    ASSERT_TRUE(shot);
    EXPECT_GT(engine::Color32(shot->GetPixel(480, 400)).r, 200) << "the amber claim x2 beside the plain claim";
}

TEST_F(MainPageRun, TheWheelsFreeSpinEndsInItsRewardWindow)
{
    // The record is seeded with no spins made and nothing won, so the first spin is still free and
    // its result does not depend on an earlier run.
    Seed("--stage-num 10 --guides all --wheel-spins 0 --wheel-bonus 2 --wheel-won none");
    const RunOutput run = Game(
        "--frames 200 --screenshot 90:" + Shot("wheel") + " --screenshot 190:" + Shot("wheelreward"), "Wheel.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The logged event with the position "Wheel" stands for the spin. Its count must be 1, so
    // neither a missing spin nor a repeated one passes.
    EXPECT_EQ(Count(run.output, "TAEventPropertie(\"kp_ad_show\", \"{\"ad_pos\":\"Wheel\"}\")"), 1u)
        << "one spin: " << run.output;
    auto wheel = Load("wheel");
    auto reward = Load("wheelreward");
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(reward);
    EXPECT_GT(engine::Color32(wheel->GetPixel(200, 300)).r, 200) << "the amber free spin";
    EXPECT_GT(engine::Color32(reward->GetPixel(200, 420)).r, 200) << "the reward window's claim";
}

TEST_F(MainPageRun, TheCalendarAtCountThreeClaimsTheThirdDay)
{
    // The count is 3 while day 3 is still unclaimed, so the calendar has something to claim at
    // once.
    Seed("--stage-num 10 --guides all --sign-in 3 --sign-in-claimed 1");
    const RunOutput run = Game(
        "--frames 180 --screenshot 90:" + Shot("signin") + " --screenshot 170:" + Shot("signinclaim"), "SignIn.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto calendar = Load("signin");
    auto claim = Load("signinclaim");
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(claim);
    EXPECT_GT(engine::Color32(calendar->GetPixel(200, 130)).r, 200) << "the claim button of day 3";
    EXPECT_GT(engine::Color32(claim->GetPixel(200, 420)).r, 200) << "the reward window's claim";
}

/// Whether the pixel at (x, y) of a 540 x 960 screenshot (from the bottom left, beside any label) shows the amber of
/// buttons and tabs.
bool Amber(const std::shared_ptr<engine::Texture2D>& shot, int x, int y)
{
    // The bounds are exclusive and all three channels count: 230, 160, 40 passes, white fails on
    // green and blue, and pure red fails on green. `shot` is dereferenced without a check, so a
    // caller first asserts that the picture was loaded.
    const engine::Color32 c(shot->GetPixel(x, y));
    return c.r > 200 && c.g > 120 && c.g < 210 && c.b < 90;
}

TEST_F(MainPageRun, AtMissionSixTheStoreOpensTheGoldChestByKeyAndItsShortageJumpsToTheGemPacks)
{
    // One key pays for the chest, and 100 gold is little enough for a later purchase to end in the
    // shortage popup.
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
    // Follows the script in time. The tab at (205, 857) is looked at twice, before the popup and
    // after its jump, which shows that the jump came back there. The "store_pulse" picture is
    // taken for a look only and has no entry.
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
    // Both tabs are tested because amber marks the open one: Items must be lit and Gifts, at x =
    // 30, must not be.
    EXPECT_TRUE(Amber(medkits, 385, 857)) << "the shop shows its Items tab";
    EXPECT_FALSE(Amber(medkits, 30, 857));
}

TEST_F(MainPageRun, AtMissionFourABoxStartedLongAgoOpensForGemsFromItsSlot)
{
    // The box is seeded as already started, so its window offers to open it at once for gems, and
    // the 100 gold has to cover the price.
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
    // The same place as in the store test, since both ways of opening end in the same chest
    // window.
    EXPECT_TRUE(Amber(open, 190, 280)) << "the chest window's claim button";
}

TEST_F(MainPageRun, AtMissionThirteenTheTaskWindowClaimsAFinishedDailyTaskIntoTheRewardWindow)
{
    // One daily task is seeded as finished, so that the window has a claim ready for the script.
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
    // The pass test looks for its claim button at this place too, as both claims end in the reward
    // window.
    EXPECT_TRUE(Amber(claim, 190, 409)) << "the reward window's claim button";
}

TEST_F(MainPageRun, ThePassWindowsLevelTabClaimsATrackRewardOnItsCell)
{
    // The seeded points and claim leave a level reached but not yet claimed, which is the cell the
    // script taps.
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
    // 30 gold is less than the popup's price, so the purchase must be refused and lead to the
    // shortage popup.
    Seed("--stage-num 13 --guides all --gold 30");
    const RunOutput run =
        Game("--frames 250 --screenshot 190:" + Shot("merit") + " --screenshot 245:" + Shot("merit_short"),
             "MeritShort.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    // Unlike the other runs, this one has to log an error: the refusal itself is reported at that
    // level. The count of 1 lets no second error hide behind it, and the next check looks for the
    // text of the refusal.
    EXPECT_EQ(Count(run.output, "[Error]"), 1u) << run.output;
    EXPECT_NE(run.output.find("金块不足"), std::string::npos) << run.output;
    auto shortage = Load("merit_short");
    ASSERT_TRUE(shortage);
    EXPECT_TRUE(Amber(shortage, 160, 385)) << "the shortage popup's jump button";
}

} // namespace
