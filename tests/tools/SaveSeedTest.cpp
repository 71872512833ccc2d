// saveseed: its command line, and the record it writes through the player rules.

#include "tools/saveseed/SaveSeed.h"

#include "core/base/Singleton.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TARNWOOD_TOOL_RUNNER
#define TARNWOOD_TOOL_RUNNER "" // what runs the tool, when it cannot run by itself (an emulator)
#endif

namespace {

using namespace Tarnwood;
using namespace Tarnwood::tools;

/// The device's clock, which saveseed stamps its records with.
class DeviceClock final : public NetworkClock
{
public:
    engine::DateTime Date() override { return engine::DateTime::UtcNow(); }
};

/// One runtime with the build's tables for the whole suite (the tables are read once per process, as in the game);
/// saveseed itself runs as its own process, as scripted runs call it.
class SaveSeedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        log_ = new engine::LogCapture();
        runtime_ = new engine::Runtime();
        engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
        NetworkClock::Install(*runtime_, std::make_unique<DeviceClock>());
        engine::Paths::SetPersistentDataPath(Dir() / "tables");
        LauncherProcedure launch(nullptr, nullptr);
        ASSERT_TRUE(launch.InitConfig());
    }
    static void TearDownTestSuite()
    {
        runtime_->Quit();
        Singleton<PlayerMgr>::Release();
        delete runtime_;
        delete log_;
        engine::Paths::SetPersistentDataPath({});
        std::filesystem::remove_all(Dir());
    }
    void SetUp() override { std::filesystem::remove_all(Dir() / "record"); }

    static std::filesystem::path Dir()
    {
        return std::filesystem::temp_directory_path() / ("saveseed_test_" + std::to_string(getpid()));
    }
    /// Runs saveseed with `args` after --data-dir; answers its exit code and output.
    std::pair<int, std::string> Seed(const std::string& args)
    {
        const std::string command = std::string(TARNWOOD_TOOL_RUNNER) + "'" + TARNWOOD_SAVESEED + "' --data-dir '" +
                                    (Dir() / "record").string() + "' " + args + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        while (pipe != nullptr && fgets(buffer, sizeof(buffer), pipe) != nullptr) {
            output += buffer;
        }
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
    /// The record as the game loads it from the folder.
    PlayerMgr& Reload()
    {
        engine::Paths::SetPersistentDataPath(Dir() / "record");
        Singleton<PlayerMgr>::Release();
        PlayerMgr::Instance().Init();
        return PlayerMgr::Instance();
    }

    static inline engine::LogCapture* log_ = nullptr;
    static inline engine::Runtime* runtime_ = nullptr;
};

TEST_F(SaveSeedTest, ABadCommandLineSaysWhatIsWrong)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--money", "5"}, "--data-dir is required"},
        {{"--data-dir", "d", "--bogus", "1"}, "unknown option '--bogus'"},
        {{"--data-dir", "d", "--money"}, "--money needs N"},
        {{"--data-dir", "d", "--money", "1", "--money", "2"}, "--money is given twice"},
    };
    for (const auto& [args, error] : cases) {
        SeedCommand command;
        EXPECT_EQ(ParseSeedCommand(args, "assets", command).rfind(error, 0), 0u) << error;
    }
    SeedCommand command;
    EXPECT_EQ(ParseSeedCommand({"--data-dir", "d", "--weapon", "201", "--weapon", "202"}, "assets", command), "");
    EXPECT_EQ(command.options.size(), 2u) << "repeatable";
}

TEST_F(SaveSeedTest, TheOptionsWriteARecordTheGameLoads)
{
    const auto [code, output] = Seed("--stage-num 6 --money 1200 --gold 45 --keys 2 --silver-keys 3 --military 900 "
                                     "--battle-points 250 --guides 101,102,209 --weapon 201 --pieces 202:15 "
                                     "--box Gold:1:60 --box Silver:2 --weapon 503:5 --equip 504");
    ASSERT_EQ(code, 0) << output;
    PlayerMgr& player = Reload();
    EXPECT_EQ(player.CurrentStageNum(), 6);
    EXPECT_GE(player.GameNum(), 5);
    EXPECT_EQ(player.Money(), Foundation::Long2(1200));
    EXPECT_EQ(player.Gold(), Foundation::Long2(45));
    EXPECT_EQ(player.Key(), Foundation::Long2(2));
    EXPECT_EQ(player.KeyAg(), Foundation::Long2(3));
    EXPECT_EQ(player.MilitaryPoint(), Foundation::Long2(900));
    EXPECT_EQ(player.BattlePoint(), Foundation::Long2(250));
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ShowFinger_102));
    EXPECT_FALSE(player.IsCompleteGuide(GuideType::ClickWeaponUpAttackBtn_105));
    EXPECT_TRUE(player.IsShowJujiGuide()) << "209 records the introduction";
    EXPECT_TRUE(player.IsUnlockWeapon(201));
    EXPECT_EQ(player.GetWeaponPiece(202), 15);
    ASSERT_TRUE(player.IsUnlockWeapon(503));
    EXPECT_EQ(player.GetPlayerWeaponData(503)->Lv, 5);
    EXPECT_EQ(player.GetPlayerWeaponData(201)->Lv, 1);
    EXPECT_TRUE(player.IsUnlockWeapon(504));
    EXPECT_EQ(player.EquipMachineGunId(), 504) << "a machine gun goes to the machine-gun slot";
    ASSERT_EQ(player.TreasureBoxDatas().size(), 2u);
    const auto& gold = player.TreasureBoxDatas()[0];
    EXPECT_EQ(gold->boxType, TreasureBoxType::Gold);
    EXPECT_TRUE(gold->isBeginTime);
    const double ago = (engine::DateTime::UtcNow() - gold->beginTime).TotalSeconds();
    EXPECT_GE(ago, 60.0) << "started a minute before the run, on the device's clock";
    EXPECT_LT(ago, 120.0);
    EXPECT_FALSE(player.TreasureBoxDatas()[1]->isBeginTime);
    EXPECT_EQ(player.TreasureBoxDatas()[1]->chapter, 2);

    ASSERT_EQ(Seed("--guides all --stage-num 2").first, 0) << "a second run changes the record it finds";
    PlayerMgr& again = Reload();
    EXPECT_TRUE(again.IsCompleteGuide(GuideType::ClickBoxRewardCloseBtn_405));
    EXPECT_EQ(again.CurrentStageNum(), 2);
    EXPECT_EQ(again.CurrentChapter(), 1);
    EXPECT_EQ(again.Money(), Foundation::Long2(1200));
}

TEST_F(SaveSeedTest, QuestProgressFinishedDailyTasksAndPassClaimsReachTheRecord)
{
    const auto [code, output] =
        Seed("--quest KillEnemy_Ach:40 --quest 101:5 --daily-done 2 --pass-claimed 1,2 --pass-high-claimed 3");
    ASSERT_EQ(code, 0) << output;
    PlayerMgr& player = Reload();
    const auto& daily = player.DailyTaskList();
    const auto finished = std::count_if(daily.begin(), daily.end(), [](const auto& t) { return t->isFinish; });
    EXPECT_EQ(finished, 2);
    const auto& achievements = player.AchievementTaskList();
    const auto kills = std::find_if(achievements.begin(), achievements.end(), [](const auto& t) {
        return QuestConfigTaskMgr::Instance().GetAchConfigById(t->taskConfigId)->questType ==
               static_cast<int>(QuestType::KillEnemy_Ach);
    });
    ASSERT_NE(kills, achievements.end());
    EXPECT_EQ((*kills)->curNum, 45) << "reports add up, by name or by number";
    EXPECT_EQ(player.HadGainBattleLvs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(player.HadGainHighBattleLvs(), (std::vector<int>{3}));
}

TEST_F(SaveSeedTest, AnOptionThatDoesNotFitLeavesTheRecordUnchanged)
{
    ASSERT_EQ(Seed("--money 700").first, 0);
    const std::pair<std::string, std::string> cases[] = {
        {"--money 9 --weapon 999", "--weapon: '999' is not a weapon"},
        {"--money 9 --weapon 503:11", "--weapon: '11' is not a level of weapon 503 (1 to 10)"},
        {"--money 9 --weapon 503:0", "--weapon: '0' is not a level of weapon 503"},
        {"--money 9 --equip 999", "--equip: '999' is not a weapon"},
        {"--money 9 --stage-num 0", "--stage-num: '0' is not a stage number"},
        {"--money 9 --guides 101,150", "--guides: '150' is not a tutorial step"},
        {"--money 9 --box Wooden:1", "--box: 'Wooden' is not a box type"},
        {"--money 9 --box Gold:77", "--box: '77' is not a chapter"},
        {"--money -3", "--money: '-3' is not a whole number"},
        {"--money 9 --quest Flying:3", "--quest: 'Flying:3' is not TYPE:N"},
        {"--money 9 --pass-claimed 1,999", "--pass-claimed: '999' is not a level"},
        {"--money 9 --daily-done 9", "--daily-done: the day holds only"},
        {"--money 9 --box Gold:1 --box Gold:1 --box Gold:1 --box Gold:1 --box Gold:1",
         "--box: the record holds 4 boxes already"},
    };
    for (const auto& [args, error] : cases) {
        const auto [code, output] = Seed(args);
        EXPECT_EQ(code, 1) << args;
        EXPECT_NE(output.find("saveseed: " + error), std::string::npos) << output;
        EXPECT_EQ(Reload().Money(), Foundation::Long2(700)) << args;
    }
}

TEST_F(SaveSeedTest, TheSpecialOpsWheelAndSignInOptionsWriteTheirCounters)
{
    const auto [code, output] =
        Seed("--offer-tasks 2,10:done,5 --offer-finished 4 --snipe 1:8 --snipe 2:3 --snipe-played 7 --sign-in 3 "
             "--sign-in-claimed 1,3 --wheel-spins 2 --wheel-bonus 3 --wheel-won 0,4");
    ASSERT_EQ(code, 0) << output;
    PlayerMgr& player = Reload();
    ASSERT_EQ(player.OfferTaskDatas().size(), 3u);
    EXPECT_EQ(player.OfferTaskDatas()[1]->id, 10);
    EXPECT_TRUE(player.OfferTaskDatas()[1]->isFinish);
    EXPECT_FALSE(player.OfferTaskDatas()[0]->isFinish);
    EXPECT_EQ(player.FinishOfferTaskCount(), 4);
    EXPECT_EQ(player.CurrentSnipeStageNum().size(), 2u) << "the given chapters replace the record's";
    EXPECT_EQ(*player.CurrentSnipeStageNum().Find(2), 3);
    EXPECT_EQ(player.SnipePlayNum(), 7);
    EXPECT_EQ(player.SignInTimes(), 3);
    EXPECT_EQ(player.HasGainedSignInDays(), (std::vector<int>{1, 3}));
    EXPECT_EQ(player.WatchAdsCount_Trun(), 2);
    EXPECT_EQ(player.GainRewardCount_Trun(), 3);
    EXPECT_TRUE(player.IsHaveTrunIndex(4));

    const std::pair<std::string, std::string> cases[] = {
        {"--offer-tasks 2,99", "--offer-tasks: '99' is not a task of the bounty task table"},
        {"--offer-tasks 1,2,3,4,5", "--offer-tasks: at most 4 bounty tasks are held"},
        {"--offer-tasks 2:won", "--offer-tasks: '2:won' is not ID or ID:done"},
        {"--snipe 9:1", "--snipe: chapter 9 has no sniper levels"},
        {"--snipe 1:9", "--snipe: chapter 1 has 8 sniper levels"},
        {"--sign-in-claimed 1,40", "--sign-in-claimed: '40' is not a day of the sign-in table"},
        {"--wheel-spins 7", "--wheel-spins: '7' is not a whole number from 0 to 6"},
        {"--wheel-won 0,1,2,3,4,5", "--wheel-won: a series holds at most five won slots"},
    };
    for (const auto& [args, error] : cases) {
        const auto [failed, text] = Seed(args);
        EXPECT_EQ(failed, 1) << args;
        EXPECT_NE(text.find("saveseed: " + error), std::string::npos) << text;
    }
}

} // namespace
