// Scripted runs of battles on records written by saveseed: a new player's first stage from the lobby (the touch tip,
// the first touch that shows the HUD, the lost battle's result window, its free claim and the way back to the
// lobby), a sniper level entered through --stage with its tutorial, and the grenade step of stage 3. Screenshots are
// written beside the build (battle_run_*.png) for a look.

#include "tests/app/ScriptedRun.h"

#include "engine/base/Color.h"

#include <string>

namespace {

using scriptedrun::Count;
using scriptedrun::RunOutput;

class BattleRun : public scriptedrun::ScriptedRun
{
protected:
    BattleRun() : ScriptedRun("battle", "battle_run_") {}
};

TEST_F(BattleRun, ANewPlayersLostFirstStageEndsOnItsResultWindowAndTheClaimReturnsToTheLobby)
{
    Seed("--stage-num 1 --guides none");
    const RunOutput run = Game("--frames 1960 --screenshot 140:" + Shot("tip") + " --screenshot 170:" + Shot("hud") +
                                   " --screenshot 1795:" + Shot("result") + " --screenshot 1950:" + Shot("lobby"),
                               "LostFirstStage.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "Procedure Failed -> ExitGame"), 1u) << "the claim leaves the battle";
    EXPECT_EQ(Count(run.output, "Procedure ExitGame -> Main"), 1u) << "back in the lobby";
    EXPECT_NE(run.output.find("\"finish\":\"102 \""), std::string::npos) << "the first touch ends step 102";
    for (const char* name : {"tip", "hud", "result", "lobby"}) {
        EXPECT_TRUE(Load(name)) << name;
    }
    if (auto result = Load("result")) {
        const engine::Color32 boost(result->GetPixel(170, 208));
        EXPECT_GT(boost.r, 200) << "the amber claim button of the result window";
    }
}

TEST_F(BattleRun, ASniperLevelFromTheCommandLineRunsItsTutorialOnce)
{
    Seed("--stage-num 10 --guides 101,102,103,104,105,106,107,108,109,201,202,203,204,205,206,207,208,209,210,401,"
         "402,403,404,405");
    const RunOutput run =
        Game("--stage 1101 --frames 200 --screenshot 140:" + Shot("snipe_press") +
                 " --screenshot 165:" + Shot("snipe_release") + " --screenshot 195:" + Shot("snipe_done"),
             "SnipeTutorial.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    // The bare step numbers, each sent once (the step's own completion adds its number with a blank).
    for (const char* step : {"(\"guide\", \"{\"join\":\"301\"}\")", "(\"guide\", \"{\"finish\":\"301\"}\")",
                             "(\"guide\", \"{\"join\":\"303\"}\")", "(\"guide\", \"{\"finish\":\"303\"}\")"}) {
        EXPECT_EQ(Count(run.output, step), 1u) << step;
    }
    for (const char* name : {"snipe_press", "snipe_release", "snipe_done"}) {
        EXPECT_TRUE(Load(name)) << name;
    }
}

TEST_F(BattleRun, OnStageThreeTheGrenadeStepEndsWithTheFirstThrow)
{
    Seed("--stage-num 3 --guides 101,102,103,104,105,107,108,109,201,202,203,204,205,206,207,208,209,210,301,302,303,"
         "304,401,402,403,404,405");
    const RunOutput run = Game("--stage 3 --frames 260 --screenshot 190:" + Shot("grenade_step") +
                                   " --screenshot 215:" + Shot("grenade_thrown"),
                               "Grenade.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "(\"guide\", \"{\"join\":\"106 \"}\")"), 1u) << "the spotlight at the button";
    EXPECT_EQ(Count(run.output, "(\"guide\", \"{\"finish\":\"106 \"}\")"), 1u) << "ended by the throw";
    EXPECT_TRUE(Load("grenade_step"));
    EXPECT_TRUE(Load("grenade_thrown"));
}

} // namespace
