// Scripted runs of the weapon screens on records written by saveseed: the tutorial's weapon part from the Weapon
// tab to the start button, and a weapon levelled up with coins in the detail window. Screenshots are written beside
// the build (weapons_run_*.png) for a look.

#include "tests/app/ScriptedRun.h"

#include "engine/base/Color.h"

#include <string>
#include <vector>

namespace {

using scriptedrun::Count;
using scriptedrun::RunOutput;

class WeaponScreensRun : public scriptedrun::ScriptedRun
{
protected:
    WeaponScreensRun() : ScriptedRun("weapons", "weapons_run_") {}

    /// The brightness of a screenshot's pixel (x, y from the bottom left).
    int Brightness(const std::string& name, int x, int y) const
    {
        auto shot = Load(name);
        if (!shot) {
            ADD_FAILURE() << name << " was not written";
            return 0;
        }
        const engine::Color32 c(shot->GetPixel(x, y));
        return static_cast<int>(c.r) + c.g + c.b;
    }
};

TEST_F(WeaponScreensRun, TheTutorialLeadsFromTheWeaponTabThroughTheUnlockToTheStartButton)
{
    Seed("--stage-num 5 --guides 101,102,105,107,108,109,401,402,403,404,405 --pieces 201:20");
    const RunOutput run = Game("--frames 360 --screenshot 65:" + Shot("201") + " --screenshot 115:" + Shot("202") +
                                   " --screenshot 175:" + Shot("204") + " --screenshot 235:" + Shot("205") +
                                   " --screenshot 285:" + Shot("206") + " --screenshot 340:" + Shot("207"),
                               "Tutorial.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    // Each step comes up and ends in turn; 203 ends with 202.
    size_t at = 0;
    for (const char* line :
         {"\"join\":\"201 \"", "\"finish\":\"201 \"", "\"join\":\"202 \"", "\"finish\":\"202 \"", "\"finish\":\"203 \"",
          "\"join\":\"204 \"", "\"finish\":\"204 \"", "\"join\":\"205 \"", "\"finish\":\"205 \"", "\"join\":\"206 \"",
          "\"finish\":\"206 \"", "\"join\":\"207 \"", "\"finish\":\"207 \""}) {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in turn:\n" << run.output;
    }
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << "the start button starts the mission";
    // Each control stays bright inside its hole while the screen beyond (the rank badge at the top left) is darkened.
    const struct
    {
        const char* shot;
        int x, y;
    } holes[] = {{"201", 150, 60}, {"202", 190, 775}, {"204", 330, 530}, {"205", 377, 246}};
    for (const auto& hole : holes) {
        EXPECT_GT(Brightness(hole.shot, hole.x, hole.y), Brightness(hole.shot, 60, 900) + 90) << hole.shot;
    }
}

TEST_F(WeaponScreensRun, TheDetailWindowLevelsAnOwnedWeaponUpWithCoins)
{
    Seed("--stage-num 5 --guides all --money 5000 --weapon 102 --pieces 102:10");
    const RunOutput run = Game("--frames 200 --screenshot 140:" + Shot("detail") +
                                   " --screenshot 160:" + Shot("levelup") + " --screenshot 195:" + Shot("levelled"),
                               "LevelUp.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    // The level-up flourish lights up the weapon, and is gone a second later.
    EXPECT_GT(Brightness("levelup", 270, 665), Brightness("levelled", 270, 665) + 90);
}

} // namespace
