#include "game/config/BattleConfigMgr.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConfigErrors.h"
#include "game/config/EnemyMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/NotificationInfoMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/RankingConfigMgr.h"
#include "game/config/RewardConfigMgr.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/config/SignInConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/StageTypeMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/TreasureChestMgr.h"
#include "game/config/TrunConfigMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "platform/codec/JsonSerializerAPI.h"
#include "platform/codec/JsonSerializerException.h"
#include "tests/game/config/ConfigTestSupport.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tarnwood;

using TableFailureTest = tests::ConfigTest;

/// Tables given as text; a name without text is copied from the fixture.
using Tables = std::vector<std::pair<std::string, std::string>>;

void WriteTables(const tests::TempAssets& assets, const Tables& tables)
{
    for (const auto& [name, text] : tables) {
        if (text.empty()) {
            assets.CopyFixtureTable(name);
        } else {
            assets.Table(name, text);
        }
    }
}

struct GuardedCase
{
    const char* what;
    Tables tables;
    std::function<void()> init;
    /// The start of the one failure line expected.
    std::string line;
    /// What the manager answers afterwards.
    std::function<void()> check;
};

TEST_F(TableFailureTest, AGuardedTableThatFailsLogsOneLineNamingItAndKeepsWhatWasBuilt)
{
    const std::string dupChapters =
        R"([{"chapter": 1, "sceneName": "A"}, {"chapter": 2, "sceneName": "B"}, {"chapter": 1, "sceneName": "C"}])";
    const GuardedCase cases[] = {
        {"military table that does not parse",
         {{"MilitaryConfig", "[{\"id\": 1,"}},
         [] { MilitaryConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/MilitaryConfig"),
         [] {
             EXPECT_TRUE(MilitaryConfigMgr::Instance().Configs().empty());
             EXPECT_EQ(MilitaryConfigMgr::Instance().ConfigMaxLv(), 0);
         }},
        {"empty military table",
         {{"MilitaryConfig", "[]"}},
         [] { MilitaryConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/MilitaryConfig"),
         [] { EXPECT_EQ(MilitaryConfigMgr::Instance().ConfigMaxLv(), 0); }},
        {"empty stage table",
         {{"StageConfig", "[]"}},
         [] { StageMgr::Instance().Init(); },
         tests::FormB("JsonData/StageConfig"),
         [] {
             EXPECT_EQ(StageMgr::Instance().GetMaxId(), 0);
             EXPECT_EQ(StageMgr::Instance().MinChapterId(), 0);
             EXPECT_EQ(StageMgr::Instance().MaxChapterId(), 0);
             EXPECT_EQ(StageMgr::Instance().GetMaxStageCount(), 0);
             EXPECT_EQ(StageMgr::Instance().GetFirstStageInChapter(1), nullptr);
         }},
        {"missing stage table",
         {},
         [] { StageMgr::Instance().Init(); },
         tests::FormB("JsonData/StageConfig") + "Tarnwood.TableNotFoundException: The table 'JsonData/StageConfig'",
         [] { EXPECT_EQ(StageMgr::Instance().GetStageConfigByNum(1), nullptr); }},
        {"stage row with a bad field",
         {{"StageConfig", R"([{"id": "one", "chapter": 1}])"}},
         [] { StageMgr::Instance().Init(); },
         tests::FormB("JsonData/StageConfig"),
         [] { EXPECT_EQ(StageMgr::Instance().GetMaxStageCount(), 0); }},
        {"box table that does not parse",
         {{"TreasureBoxConfig", "{oops"}},
         [] { TreasureBoxMgr::Instance().Init(); },
         tests::FormA("JsonData/TreasureBoxConfig"),
         [] { EXPECT_TRUE(TreasureBoxMgr::Instance().TreasureBoxDic().empty()); }},
        {"ranking refresh table that does not parse: the line names the band table",
         {{"RankingConfig", ""}, {"RankingFreshConfig", "["}, {"RankingRewardConfig", ""}},
         [] { RankingConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/RankingConfig"),
         [] {
             EXPECT_EQ(RankingConfigMgr::Instance().RankingConfigs().size(), 3u);
             EXPECT_TRUE(RankingConfigMgr::Instance().RewardConfigs().empty()); // read after the failing one
         }},
        {"boss table with a repeated id",
         {{"BossConfig", R"([{"id": 1}, {"id": 2}, {"id": 1}])"}, {"BossStageConfig", ""}},
         [] { BossConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/BossConfig"),
         [] {
             EXPECT_EQ(BossConfigMgr::Instance().GetBossConfig(2), nullptr); // the whole map stays empty
             EXPECT_NE(BossConfigMgr::Instance().GetBossStageConfig(6), nullptr);
         }},
        {"first enemy table broken",
         {{"EnemyConfig", "["}, {"EnemyStageConfig", ""}},
         [] { EnemyMgr::Instance().Init(); },
         tests::FormB("JsonData/EnemyConfig"),
         [] {
             EXPECT_EQ(EnemyMgr::Instance().GetEnemyConfig(1), nullptr);
             EXPECT_NE(EnemyMgr::Instance().GetEnemyStageConfig(1, 1), nullptr);
         }},
        {"first weapon table broken",
         {{"WeaponConfig", "x"}, {"WeaponUpgradeConfig", ""}, {"WeaponTypeConfig", ""}},
         [] { WeaponConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/WeaponConfig"),
         [] {
             EXPECT_TRUE(WeaponConfigMgr::Instance().WeaponIdList().empty());
             EXPECT_TRUE(WeaponConfigMgr::Instance().IsMaxLv(101, 5));
             EXPECT_NE(WeaponConfigMgr::Instance().GetWeaponTypeConfig(WeaponType::Sniper), nullptr);
         }},
        {"first snipe table broken",
         {{"SnipeStageConfig", "["}, {"SnipeChapterConfig", ""}},
         [] { SnipeStageMgr::Instance().Init(); },
         tests::FormB("JsonData/SnipeStageConfig"),
         [] {
             EXPECT_EQ(SnipeStageMgr::Instance().ChapterIds(), (std::vector<int>{2, 1}));
         }},
        {"first shop table broken",
         {{"ShopGoodsConfig", "["}, {"WeaponCompensateConfig", ""}, {"ShopDailyGiftConfig", ""}},
         [] { ShopGoodsMgr::Instance().Init(); },
         tests::FormA("JsonData/ShopGoodsConfig"),
         [] {
             EXPECT_EQ(ShopGoodsMgr::Instance().GetShopGoodsById(1), nullptr);
             EXPECT_NE(ShopGoodsMgr::Instance().GetShopDailyGiftConfig(1), nullptr);
             EXPECT_NE(ShopGoodsMgr::Instance().GetWeaponCompensateConfigById(201), nullptr);
         }},
        {"two rows of one stage type",
         {{"StageTypeConfig", R"([{"type": "Normal", "itemTypeArray": "grenade"}, {"type": "Snipe"},
                                 {"type": "Normal", "itemTypeArray": "treat"}, {"type": "Boss"}])"}},
         [] { StageTypeMgr::Instance().Init(); },
         tests::FormB("JsonData/StageTypeConfig"),
         [] {
             const auto normal = StageTypeMgr::Instance().GetStageTypeData(StageType::Normal);
             ASSERT_NE(normal, nullptr);
             EXPECT_EQ(normal->itemTypeArray, (std::vector<PropType>{PropType::grenade})); // the first stays
             EXPECT_NE(StageTypeMgr::Instance().GetStageTypeData(StageType::Snipe), nullptr);
             EXPECT_EQ(StageTypeMgr::Instance().GetStageTypeData(StageType::Boss), nullptr); // after the failure
         }},
        {"a prop that is no prop",
         {{"StageTypeConfig", R"([{"type": "Normal", "itemTypeArray": "grenade,bomb"}])"}},
         [] { StageTypeMgr::Instance().Init(); },
         tests::FormB("JsonData/StageTypeConfig"),
         [] { EXPECT_EQ(StageTypeMgr::Instance().GetStageTypeData(StageType::Normal), nullptr); }},
        {"two rows of one chapter",
         {{"ChapterConfig", dupChapters}},
         [] { ChapterConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/ChapterConfig"),
         [] { EXPECT_EQ(ChapterConfigMgr::Instance().GetChapterConfig(1)->sceneName, "A"); }},
        {"battle-pass table broken",
         {{"BattleConfig", "]"}},
         [] { BattleConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/BattleConfig"),
         [] { EXPECT_TRUE(BattleConfigMgr::Instance().Configs().empty()); }},
        {"sign-in table broken",
         {{"signInConfig", "]"}},
         [] { SignInConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/signInConfig"),
         [] { EXPECT_TRUE(SignInConfigMgr::Instance().AllSignInDays().empty()); }},
        {"wheel table broken",
         {{"TrunConfig", "]"}},
         [] { TrunConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/TrunConfig"),
         [] { EXPECT_TRUE(TrunConfigMgr::Instance().ConfigList().empty()); }},
        {"wheel slot with a negative weight",
         {{"TrunConfig", R"([{"id": 1, "weight": 5}, {"id": 2, "weight": -1}])"}},
         [] { TrunConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/TrunConfig") +
             "Tarnwood.NegativeWeightException: The row 1 of 'JsonData/TrunConfig' has the negative weight -1",
         [] { EXPECT_TRUE(TrunConfigMgr::Instance().ConfigList().empty()); }},
        {"ranking band with a negative weight",
         {{"RankingConfig", R"([{"id": 1, "downSection": 0, "upSection": 10, "count": 2, "weight": -3}])"},
          {"RankingFreshConfig", ""},
          {"RankingRewardConfig", ""}},
         [] { RankingConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/RankingConfig") +
             "Tarnwood.NegativeWeightException: The row 0 of 'JsonData/RankingConfig' has the negative weight -3",
         [] { EXPECT_TRUE(RankingConfigMgr::Instance().RewardConfigs().empty()); }},
        {"ranking refresh weights with a negative one: the line names the band table",
         {{"RankingConfig", ""},
          {"RankingFreshConfig", R"([{"id": 1, "lvNum": "1,2", "lvWeight": "4,-2"}])"},
          {"RankingRewardConfig", ""}},
         [] { RankingConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/RankingConfig") +
             "Tarnwood.NegativeWeightException: The row 0 of 'JsonData/RankingFreshConfig' has the negative weight -2",
         [] { EXPECT_TRUE(RankingConfigMgr::Instance().RewardConfigs().empty()); }},
        {"military table nested 100,000 levels deep",
         {{"MilitaryConfig", "[{\"id\": " + std::string(100000, '[') + std::string(100000, ']') + "}]"}},
         [] { MilitaryConfigMgr::Instance().Init(); },
         tests::FormA("JsonData/MilitaryConfig") + "JsonSerializerException: parse error at line 1, column ",
         [] { EXPECT_TRUE(MilitaryConfigMgr::Instance().Configs().empty()); }},
    };
    for (const GuardedCase& c : cases) {
        SCOPED_TRACE(c.what);
        tests::ReleaseManagers();
        tests::TempAssets assets;
        WriteTables(assets, c.tables);
        UseAssets(assets.Root());
        engine::LogCapture log;
        EXPECT_NO_THROW(c.init());
        const std::vector<std::string> lines = tests::FailureLines(log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        c.check();
    }
}

TEST_F(TableFailureTest, ChestWeightsAddUpIn64BitsAndANegativeOneFailsItsTable)
{
    tests::TempAssets assets;
    assets.Table("TreasureChestConfig", R"([
        {"id": 1, "itemConfig": "Heavy", "probabilityConfig": "Rates"},
        {"id": 2, "itemConfig": "Negative", "probabilityConfig": "Rates"}])");
    assets.Table("Heavy", R"([{"type": 1, "value": "1", "weight": 2147483647},
                              {"type": 1, "value": "2", "weight": 2147483647}, {"type": 1, "value": "3", "weight": 2}])");
    assets.Table("Negative", R"([{"type": 1, "value": "1", "weight": 10}, {"type": 1, "value": "2", "weight": -4}])");
    assets.Table("Rates", R"([{"type": 1, "value": "1", "probability": 50, "num": 1}])");
    UseAssets(assets.Root());
    engine::LogCapture log;
    TreasureChestMgr& chests = TreasureChestMgr::Instance();
    chests.Init();

    EXPECT_EQ(chests.GetTotalWeight(1), 4294967296);
    EXPECT_EQ(chests.GetTotalWeight(2), 0);
    EXPECT_TRUE(chests.GetItemConfigList(2)->empty());
    const std::vector<std::string> lines = tests::FailureLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(tests::FormA("JsonData/Negative") +
                                 "Tarnwood.NegativeWeightException: The row 1 of 'JsonData/Negative' has the "
                                 "negative weight -4; weights are 0 or more.",
                             0),
              0u)
        << lines[0];
}

TEST_F(TableFailureTest, ARowWithBadValuesIsOneErrorLineThatNamesTheTableAndEveryValue)
{
    tests::TempAssets assets;
    assets.Table("StageConfig", R"([{"id": null, "chapter": 1}, {"id": 2, "chapter": "two"}])");
    UseAssets(assets.Root());
    engine::LogCapture log;
    StageMgr::Instance().Init();
    const std::vector<std::string> lines = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(lines.size(), 1u) << "the reader writes no line of its own";
    EXPECT_EQ(lines[0], tests::FormB("JsonData/StageConfig") +
                            "JsonSerializerException: [0].id: expected an integer, found null; "
                            "[1].chapter: expected an integer, found string \"two\"");
}

TEST_F(TableFailureTest, ChestTablesNamedByDataFailOneByOne)
{
    tests::TempAssets assets;
    assets.Table("TreasureChestConfig", R"([
        {"id": 1, "itemConfig": "ItemsA", "probabilityConfig": "Rates"},
        {"id": 1, "itemConfig": "ItemsB", "probabilityConfig": "Rates"},
        {"id": 2, "itemConfig": "../../outside", "probabilityConfig": "Rates"},
        {"id": 3, "itemConfig": "ItemsB", "probabilityConfig": "/etc/passwd"}])");
    assets.Table("ItemsA", R"([{"type": 1, "value": "1", "weight": 10}, {"type": 1, "value": "2", "weight": 20}])");
    assets.Table("ItemsB", R"([{"type": 2, "value": "1", "weight": 5}])");
    assets.Table("Rates", R"([{"type": 1, "value": "1", "probability": 50, "num": 1}])");
    UseAssets(assets.Root());
    engine::LogCapture log;
    TreasureChestMgr& chests = TreasureChestMgr::Instance();
    chests.Init();

    // A repeated chest id appends both item tables to one list; its second weight sum is refused.
    EXPECT_EQ(chests.GetItemConfigList(1)->size(), 3u);
    EXPECT_EQ(chests.GetTotalWeight(1), 30);
    EXPECT_EQ(chests.GetProbabilityConfigList(1)->size(), 2u);
    // Names that would leave the assets folder are refused; the chests after them still load.
    EXPECT_TRUE(chests.GetItemConfigList(2)->empty());
    EXPECT_EQ(chests.GetProbabilityConfigList(2)->size(), 1u);
    EXPECT_EQ(chests.GetTotalWeight(3), 5);
    EXPECT_TRUE(chests.GetProbabilityConfigList(3)->empty());

    const std::vector<std::string> lines = tests::FailureLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind(tests::FormA("JsonData/ItemsB") + "Tarnwood.DuplicateKeyException", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(tests::FormA("JsonData/../../outside") + "Tarnwood.UnsafeTablePathException", 0), 0u)
        << lines[1];
    // Joined below the table folder, an absolute-looking name stays inside it and is simply missing.
    EXPECT_EQ(lines[2].rfind(tests::FormA("JsonData//etc/passwd") + "Tarnwood.TableNotFoundException", 0), 0u)
        << lines[2];
}

struct UnguardedCase
{
    const char* what;
    Tables tables;
    std::function<void()> init;
};

TEST_F(TableFailureTest, TheUnguardedManagersPassEveryFailureToTheCaller)
{
    const UnguardedCase cases[] = {
        {"unit table with a repeated group",
         {{"UnitConvert", R"([{"x": 1, "y": "K"}, {"x": 1, "y": "k"}])"}},
         [] { UnitConvertMgr::Instance().Init(); }},
        {"missing unit table", {}, [] { UnitConvertMgr::Instance().Init(); }},
        {"name table with a repeated Id",
         {{"RandomNameInfo", R"([{"Id": 1, "EnglishName": "A"}, {"Id": 1, "EnglishName": "B"}])"}},
         [] { RandomNameInfoMgr::Instance().Init(); }},
        {"empty bounty count-reward table",
         {{"OfferTaskConfig", ""}, {"OfferStageConfig", ""}, {"OfferRewardConfig", "[]"}},
         [] { OfferConfigMgr::Instance().Init(); }},
        {"reward table that does not parse", {{"RewardConfig", "[{]"}}, [] { RewardConfigMgr::Instance().Init(); }},
        {"missing notification table", {}, [] { NotificationInfoMgr::Instance().Init(); }},
        {"bounty task with a negative weight",
         {{"OfferTaskConfig", R"([{"id": 1, "weight": 10}, {"id": 2, "weight": -10}])"},
          {"OfferStageConfig", ""},
          {"OfferRewardConfig", ""}},
         [] { OfferConfigMgr::Instance().Init(); }},
        {"achievement row with a bad field",
         {{"DailyQuestConfig", ""}, {"AchievementQuestConfig", R"([{"id": 1, "questType": "many"}])"}},
         [] { QuestConfigTaskMgr::Instance().Init(); }},
    };
    for (const UnguardedCase& c : cases) {
        SCOPED_TRACE(c.what);
        tests::ReleaseManagers();
        tests::TempAssets assets;
        WriteTables(assets, c.tables);
        UseAssets(assets.Root());
        engine::LogCapture log;
        EXPECT_THROW(c.init(), std::runtime_error);
        EXPECT_TRUE(tests::FailureLines(log).empty());
    }
}

TEST_F(TableFailureTest, PlainAndEncipheredTablesGiveTheSameRows)
{
    const auto loaded = [] {
        std::vector<StageConfig> rows;
        for (int num = 1; num <= StageMgr::Instance().GetMaxStageCount(); ++num) {
            rows.push_back(*StageMgr::Instance().GetStageConfigByNum(num));
        }
        return rows;
    };
    const auto dump = [&] { return JsonSerializerAPI::Serialize(loaded(), false, false); };
    engine::LogCapture plainLog;
    StageMgr::Instance().Init();
    const std::string plain = dump();
    EXPECT_EQ(plainLog.Texts(engine::LogLevel::Info), (std::vector<std::string>{"catch"}));

    tests::TempAssets assets;
    assets.Table("StageConfig", JsonSerializerAPI::Serialize(loaded(), false, true));
    tests::ReleaseManagers();
    UseAssets(assets.Root());
    engine::LogCapture cipheredLog;
    StageMgr::Instance().Init();
    EXPECT_EQ(dump(), plain);
    EXPECT_EQ(StageMgr::Instance().GetMaxStageCount(), 11);
    EXPECT_FALSE(cipheredLog.Contains(engine::LogLevel::Info, "catch"));
    EXPECT_FALSE(cipheredLog.Any(engine::LogLevel::Warning));
}

TEST_F(TableFailureTest, ANullTableReadsAsAnEmptyOne)
{
    tests::TempAssets assets;
    assets.Table("BattleConfig", "null");
    assets.Table("StageConfig", "null");
    UseAssets(assets.Root());
    engine::LogCapture log;
    BattleConfigMgr::Instance().Init();
    EXPECT_TRUE(BattleConfigMgr::Instance().Configs().empty());
    EXPECT_EQ(BattleConfigMgr::Instance().GetBattleConfigByExp(100), nullptr);
    EXPECT_TRUE(tests::FailureLines(log).empty());
    StageMgr::Instance().Init(); // as empty: it has no last stage
    const std::vector<std::string> lines = tests::FailureLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(tests::FormB("JsonData/StageConfig"), 0), 0u);
}

} // namespace
