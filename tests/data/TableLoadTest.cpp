// Every table loads through the game's own managers, in the launch order, from the sources and from the build's
// enciphered copies, without a single error line; and every source table has its enciphered copy.

#include "tests/data/DataTestSupport.h"

#include "core/base/Singleton.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConstantMgr.h"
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
#include "platform/assets/AssetLoader.h"
#include "platform/codec/JsonSerializerAPI.h"
#include "ui/localisation/LanguageData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::SourceAssets;

void ReleaseManagers()
{
    Singleton<UnitConvertMgr>::Release();
    Singleton<WeaponConfigMgr>::Release();
    Singleton<StageMgr>::Release();
    Singleton<EnemyMgr>::Release();
    Singleton<QuestConfigTaskMgr>::Release();
    Singleton<BattleConfigMgr>::Release();
    Singleton<MilitaryConfigMgr>::Release();
    Singleton<ShopGoodsMgr>::Release();
    Singleton<TreasureChestMgr>::Release();
    Singleton<RewardConfigMgr>::Release();
    Singleton<SignInConfigMgr>::Release();
    Singleton<NotificationInfoMgr>::Release();
    Singleton<SnipeStageMgr>::Release();
    Singleton<StageTypeMgr>::Release();
    Singleton<RandomNameInfoMgr>::Release();
    Singleton<RankingConfigMgr>::Release();
    Singleton<OfferConfigMgr>::Release();
    Singleton<BossConfigMgr>::Release();
    Singleton<TrunConfigMgr>::Release();
    Singleton<TreasureBoxMgr>::Release();
    Singleton<ChapterConfigMgr>::Release();
}

/// The managers' Init in the launch order (the language table comes first, read as the localisation reads it).
void InitInLaunchOrder()
{
    std::shared_ptr<engine::TextAsset> language = AssetLoader::Load<engine::TextAsset>("JsonData/LanguageData");
    ASSERT_NE(language, nullptr);
    const std::vector<LanguageData> texts = JsonSerializerAPI::Deserialize<std::vector<LanguageData>>(language->Text());
    std::set<int> ids;
    for (const LanguageData& row : texts) {
        EXPECT_TRUE(ids.insert(row.Id).second) << "text id " << row.Id << " twice";
    }
    Singleton<UnitConvertMgr>::Instance().Init();
    ConstantMgr::Init();
    Singleton<WeaponConfigMgr>::Instance().Init();
    Singleton<StageMgr>::Instance().Init();
    Singleton<EnemyMgr>::Instance().Init();
    Singleton<QuestConfigTaskMgr>::Instance().Init();
    Singleton<BattleConfigMgr>::Instance().Init();
    Singleton<MilitaryConfigMgr>::Instance().Init();
    Singleton<ShopGoodsMgr>::Instance().Init();
    Singleton<TreasureChestMgr>::Instance().Init();
    Singleton<RewardConfigMgr>::Instance().Init();
    Singleton<SignInConfigMgr>::Instance().Init();
    Singleton<NotificationInfoMgr>::Instance().Init();
    Singleton<SnipeStageMgr>::Instance().Init();
    Singleton<StageTypeMgr>::Instance().Init();
    Singleton<RandomNameInfoMgr>::Instance().Init();
    Singleton<RankingConfigMgr>::Instance().Init();
    Singleton<OfferConfigMgr>::Instance().Init();
    Singleton<BossConfigMgr>::Instance().Init();
    Singleton<TrunConfigMgr>::Instance().Init();
    Singleton<TreasureBoxMgr>::Instance().Init();
    Singleton<ChapterConfigMgr>::Instance().Init();
}

class TableLoadTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ReleaseManagers();
        runtime_ = std::make_unique<engine::Runtime>();
        engine::Resources::Clear();
        engine::SetupResources(*runtime_, enciphered() ? BuildAssets() : SourceAssets());
    }
    void TearDown() override
    {
        ReleaseManagers();
        engine::Resources::Clear();
        runtime_.reset();
    }
    bool enciphered() const { return GetParam(); }

    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_P(TableLoadTest, EveryManagerLoadsItsTablesWithoutAnErrorLine)
{
    engine::LogCapture log;
    InitInLaunchOrder();
    // The per-chapter box tables are read on demand: ask for every box type and chapter the game can reach.
    TreasureBoxMgr& boxes = Singleton<TreasureBoxMgr>::Instance();
    for (const auto& [type, row] : boxes.TreasureBoxDic()) {
        for (int chapter = Singleton<StageMgr>::Instance().MinChapterId();
             chapter <= Singleton<StageMgr>::Instance().MaxChapterId(); ++chapter) {
            EXPECT_FALSE(boxes.GetTreasureBoxItemConfigs(type, chapter).empty()) << row->itemConfig << " " << chapter;
            EXPECT_FALSE(boxes.GetTreasureBoxItemInfoConfigs(type, chapter).empty())
                << row->probabilityConfig << " " << chapter;
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0u)
        << (log.Texts(engine::LogLevel::Error).empty() ? std::string() : log.Texts(engine::LogLevel::Error).front());
    // A plain table logs "catch" when the codec falls back to reading it as JSON: the build's copies never do.
    if (enciphered()) {
        EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "catch")) << "a table of the build is not enciphered";
    }
    // A few values that only a complete load has: the first and last stage, the chest weights, a text of a row.
    EXPECT_EQ(Singleton<StageMgr>::Instance().GetStageConfigByNum(1)->id, 1);
    EXPECT_EQ(Singleton<StageMgr>::Instance().GetMaxStageCount(), static_cast<int>(datacheck::Data().stages.size()));
    EXPECT_GT(Singleton<TreasureChestMgr>::Instance().GetTotalWeight(1), 0);
    EXPECT_NE(ConstantMgr::Config(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SourcesAndBuild, TableLoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Enciphered") : std::string("Sources");
                         });

TEST(TableFiles, EverySourceTableHasItsEncipheredCopyAndEveryCopyASource)
{
    std::set<std::string> sources;
    std::set<std::string> copies;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceAssets() / "JsonData")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            sources.insert(std::filesystem::relative(entry.path(), SourceAssets() / "JsonData").string());
        }
    }
    ASSERT_TRUE(std::filesystem::exists(BuildAssets() / "JsonData")) << BuildAssets();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BuildAssets() / "JsonData")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            copies.insert(std::filesystem::relative(entry.path(), BuildAssets() / "JsonData").string());
        }
    }
    EXPECT_EQ(sources, copies);
}

TEST(TableFiles, EverySourceTableIsReadBySomeManager)
{
    // The tables of the path table, the chest tables the chest rows name and the box tables of every chapter; a file
    // beyond these is dead data (a misspelt name, a table no row reaches).
    const datacheck::GameData& data = datacheck::Data();
    std::set<std::string> reached = {"UnitConvert",
                                     "WeaponConfig",
                                     "WeaponUpgradeConfig",
                                     "WeaponTypeConfig",
                                     "StageConfig",
                                     "EnemyConfig",
                                     "EnemyStageConfig",
                                     "DailyQuestConfig",
                                     "AchievementQuestConfig",
                                     "MainQuestConfig",
                                     "BattleConfig",
                                     "ShopGoodsConfig",
                                     "TreasureChestConfig",
                                     "RewardConfig",
                                     "signInConfig",
                                     "WeaponCompensateConfig",
                                     "ShopDailyGiftConfig",
                                     "NotificationInfoData",
                                     "SnipeStageConfig",
                                     "SnipeChapterConfig",
                                     "StageTypeConfig",
                                     "MilitaryConfig",
                                     "RandomNameInfo",
                                     "RankingConfig",
                                     "RankingFreshConfig",
                                     "RankingRewardConfig",
                                     "OfferTaskConfig",
                                     "OfferStageConfig",
                                     "OfferRewardConfig",
                                     "BossConfig",
                                     "BossStageConfig",
                                     "TrunConfig",
                                     "TreasureBoxConfig",
                                     "ChapterConfig",
                                     "LanguageData",
                                     "AdjustContentData"};
    for (const auto& [name, rows] : data.chestItems) {
        reached.insert(name);
    }
    for (const auto& [name, rows] : data.boxItems) {
        reached.insert(name);
    }
    for (const auto& [name, rows] : data.probabilityTables) {
        reached.insert(name);
    }
    for (const auto& entry : std::filesystem::directory_iterator(SourceAssets() / "JsonData")) {
        const std::string stem = entry.path().stem().string();
        EXPECT_TRUE(reached.count(stem)) << entry.path().filename() << " is read by nothing";
    }
    EXPECT_TRUE(data.readErrors.empty()) << data.readErrors.front();
}

} // namespace
