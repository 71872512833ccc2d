// A table, the constants or the texts that cannot be read at launch stop the game cleanly: one message naming the
// file and the reason, no player record, no save, and a quit request.

#include "tests/game/flow/FlowTestSupport.h"

#include "engine/scene/Application.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/GameStop.h"
#include "game/player/PlayerMgr.h"
#include "ui/localisation/LanguageCtrl.h"

#include <gmock/gmock.h>

namespace flowtest {
namespace {

using namespace Tarnwood;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct BrokenCase
{
    const char* name;
    const char* file; // below the assets folder; removed when `text` is null
    const char* text;
    const char* message; // what the stop message starts with after "cannot load the game data: "
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenTableTest : public FlowTest, public ::testing::WithParamInterface<BrokenCase>
{};

TEST_P(BrokenTableTest, StopsTheLaunchBeforeThePlayerRecord)
{
    const BrokenCase& c = GetParam();
    if (c.text == nullptr) {
        RemoveAsset(c.file);
    } else {
        WriteAsset(c.file, c.text);
    }
    engine::LogCapture log;
    Launch();

    ASSERT_TRUE(GameStop::Stopped());
    EXPECT_THAT(GameStop::Message(), StartsWith(std::string("cannot load the game data: ") + c.message));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The game stops: cannot load the game data: "));
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(PlayerMgr::Instance().GetPlayer(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(data_ / "player.esl"));
    EXPECT_TRUE(calls_.Calls().empty());
    StepSeconds(1.0f);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Launch);
    EXPECT_TRUE(calls_.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTableTest,
    ::testing::Values(
        BrokenCase{"MissingTexts", "JsonData/LanguageData.json", nullptr, "JsonData/LanguageData: "},
        BrokenCase{"UnreadableUnitTable", "JsonData/UnitConvert.json", "[{\"x\": ", "JsonData/UnitConvert: "},
        BrokenCase{"MissingConstants", "GameData/ConstantConfig.asset.json", nullptr, "GameData/ConstantConfig: "},
        BrokenCase{"UnreadableGuardedTable", "JsonData/StageConfig.json", "{oops", "JsonData/StageConfig: "},
        BrokenCase{"UnreadableLastTable", "JsonData/ChapterConfig.json", "[1, 2", "JsonData/ChapterConfig: "},
        BrokenCase{"UnreadableSecondTableOfAManager", "JsonData/EnemyStageConfig.json", "nope",
                   "JsonData/EnemyStageConfig: "},
        BrokenCase{"UnreadableMainQuests", "JsonData/MainQuestConfig.json", "[{]", "JsonData/MainQuestConfig: "},
        BrokenCase{"MissingBountyStages", "JsonData/OfferStageConfig.json", nullptr, "JsonData/OfferStageConfig: "},
        BrokenCase{"EmptyBountyCountRewards", "JsonData/OfferRewardConfig.json", "[]",
                   "JsonData/OfferRewardConfig: the table has no rows"},
        BrokenCase{"EmptyStages", "JsonData/StageConfig.json", "[]", "JsonData/StageConfig: the table has no rows"},
        BrokenCase{"EmptyChapters", "JsonData/ChapterConfig.json", "[]",
                   "JsonData/ChapterConfig: the table has no row for any chapter of the stage table"},
        BrokenCase{"EmptyStageTypes", "JsonData/StageTypeConfig.json", "[]",
                   "JsonData/StageTypeConfig: the table has no rows"},
        BrokenCase{"EmptyWeapons", "JsonData/WeaponConfig.json", "[]", "JsonData/WeaponConfig: the table has no rows"},
        BrokenCase{"EmptyDailyQuests", "JsonData/DailyQuestConfig.json", "[]",
                   "JsonData/DailyQuestConfig: the table has no rows"},
        BrokenCase{"EmptyAchievements", "JsonData/AchievementQuestConfig.json", "[]",
                   "JsonData/AchievementQuestConfig: the table has no rows"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, TheLaunchReadsTheTextsFirstAndStopsAtTheFirstBrokenTable)
{
    // The unit table comes right after the texts and before the constants and the weapon table.
    WriteAsset("JsonData/UnitConvert.json", "not a table");
    Launch();
    ASSERT_TRUE(GameStop::Stopped());
    EXPECT_FALSE(LanguageCtrl::Instance()->LanguageDic().empty());
    EXPECT_TRUE(WeaponConfigMgr::Instance().WeaponIdList().empty());
}

TEST_F(FlowTest, TheFirstBrokenTableIsTheOneNamed)
{
    WriteAsset("JsonData/BattleConfig.json", "[{");
    WriteAsset("JsonData/TrunConfig.json", "[{");
    Launch();
    EXPECT_THAT(GameStop::Message(), HasSubstr("JsonData/BattleConfig"));
    EXPECT_THAT(GameStop::Message(), ::testing::Not(HasSubstr("TrunConfig")));
}

TEST_F(FlowTest, ASaveThatCannotBeReadStopsTheLaunchAndIsNotReplaced)
{
    // Not damage: renaming it aside and saving a new player would lose the progress once it could be read again.
    std::filesystem::create_directories(data_ / "player.esl");
    engine::LogCapture log;
    Launch();

    ASSERT_TRUE(GameStop::Stopped());
    EXPECT_THAT(GameStop::Message(), StartsWith("cannot load the player record: the save file " +
                                                (data_ / "player.esl").string() + " cannot be read: Is a directory"));
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(PlayerMgr::Instance().GetPlayer(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "player.esl"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_), {}), 1) << "nothing else was written";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "damaged"));
}

} // namespace
} // namespace flowtest
