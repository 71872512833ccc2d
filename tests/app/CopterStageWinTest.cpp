// Every helicopter stage fought to a win by a scripted player without rendering: each stage id is entered from the
// lobby (--stage) on a record of a player who has come that far (the mission reached, the merit rank's health and a
// machine gun upgraded as the chapter's coins allow), and the fight shoots head after head, wave after wave, while
// the helicopter flies its track, until the result window shows the win. A wave that comes up out of the gun's reach
// or behind the seat leaves the player to die and fails the run.

#include "tests/app/ScriptedRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CopterCase
{
    int id;
    const char* record; // saveseed options
    const char* script; // the fight, to the result window of the stage's mode
};

void PrintTo(const CopterCase& stage, std::ostream* out)
{
    *out << "stage " << stage.id;
}

constexpr const char* kCampaign = "FightToWin.input";
constexpr const char* kBounty = "FightToWinBounty.input";

const CopterCase kStages[] = {
    {8, "--stage-num 8 --guides all --military 1050", kCampaign},
    {20, "--stage-num 20 --guides all --military 5049", kCampaign},
    {32, "--stage-num 32 --guides all --military 12141 --weapon 503:5 --equip 503", kCampaign},
    {44, "--stage-num 44 --guides all --military 22902 --weapon 504:6 --equip 504", kCampaign},
    {56, "--stage-num 56 --guides all --military 37905 --weapon 505:7 --equip 505", kCampaign},
    {2005, "--stage-num 10 --guides all", kBounty},
    {2009, "--stage-num 10 --guides all", kBounty},
};

class CopterStageWin : public scriptedrun::ScriptedRun, public ::testing::WithParamInterface<CopterCase>
{
protected:
    CopterStageWin() : ScriptedRun("stages", "copter_win_") { drawn_ = false; }
};

TEST_P(CopterStageWin, TheScriptedPlayerWinsTheStage)
{
    const CopterCase& stage = GetParam();
    Seed(stage.record);
    const scriptedrun::RunOutput run = Game("--stage " + std::to_string(stage.id) + " --seed 7", stage.script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[Info] Stage " + std::to_string(stage.id) + " starts on "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Procedure Game -> Success"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
}

// The helicopter stages of the stage table and of the bounty table.
INSTANTIATE_TEST_SUITE_P(Copter, CopterStageWin, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<CopterCase>& info) {
                             return "Stage" + std::to_string(info.param.id);
                         });

} // namespace
