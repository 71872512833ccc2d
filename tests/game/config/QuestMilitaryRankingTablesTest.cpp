#include "engine/base/Log.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/RankingConfigMgr.h"
#include "tests/game/config/ConfigTestSupport.h"

#include <limits>
#include <set>
#include <vector>

namespace {

using namespace Tarnwood;

using QuestMilitaryRankingTablesTest = tests::ConfigTest;

template <class Row> std::vector<int> Ids(const ConfigRows<Row>& rows)
{
    std::vector<int> ids;
    for (const auto& row : rows) {
        ids.push_back(row->id);
    }
    return ids;
}

template <class Row> std::vector<int> QuestTypes(const ConfigRows<Row>& rows)
{
    std::vector<int> types;
    for (const auto& row : rows) {
        types.push_back(row->questType);
    }
    return types;
}

TEST_F(QuestMilitaryRankingTablesTest, DailyListsAreCutThenSortedByQuestTypeDescending)
{
    QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    quests.Init();
    struct Case
    {
        int count;
        std::vector<int> questTypes;
    };
    const Case cases[] = {
        {-1, {12, 3, 2, 1}}, {2, {3, 1}}, {4, {12, 3, 2, 1}}, {5, {}}, {0, {}}, {-2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestTypes(quests.GetDailyTaskList(c.count)), c.questTypes) << c.count;
    }
}

TEST_F(QuestMilitaryRankingTablesTest, AchievementsStartAtTheirFirstStepAndStepUpByQuestNum)
{
    QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    quests.Init();
    EXPECT_EQ(Ids(quests.GetAchievementTaskList(-1)), (std::vector<int>{21, 11}));
    EXPECT_EQ(quests.GetRefthAchConfig(quests.GetAchConfigById(11))->id, 12);
    EXPECT_EQ(quests.GetRefthAchConfig(quests.GetAchConfigById(12))->id, 13);  // 50 -> 100
    EXPECT_EQ(quests.GetRefthAchConfig(quests.GetAchConfigById(13)), nullptr); // after the last step
    EXPECT_EQ(quests.GetRefthAchConfig(nullptr), nullptr);
    auto unknown = std::make_shared<AchievementQuestConfig>();
    unknown->questType = 777;
    EXPECT_EQ(quests.GetRefthAchConfig(unknown), nullptr);
    EXPECT_EQ(quests.GetDailyConfigById(4)->iconBg, "bg");
    EXPECT_EQ(quests.GetMainQuestConfigById(2)->questValue, "102");
    EXPECT_EQ(quests.GetMainQuestConfigById(3), nullptr);
}

TEST_F(QuestMilitaryRankingTablesTest, MilitaryRankCountsOnlyRankOpeningRows)
{
    MilitaryConfigMgr& military = MilitaryConfigMgr::Instance();
    military.Init();
    EXPECT_EQ(military.Configs().size(), 4u);
    EXPECT_EQ(military.ConfigMaxLv(), 2);
    struct Case
    {
        int exp;
        int rankRow; // 0: none
    };
    const Case cases[] = {{-1, 0}, {0, 1}, {400, 1}, {499, 1}, {500, 3}, {900, 3}};
    for (const Case& c : cases) {
        const auto row = military.GetMilitaryConfigByExp(c.exp);
        EXPECT_EQ(row ? row->id : 0, c.rankRow) << c.exp;
    }
    EXPECT_EQ(Ids(military.GetMilitaryConfigsByExp(600)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Ids(military.GetPassFirstMilitaryConfigsByExp(600)), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ids(military.GetAllMilitaryConfigsByLv(2)), (std::vector<int>{3, 4}));
    EXPECT_EQ(military.GetMilitaryConfigByLv(2)->id, 3);
    EXPECT_EQ(military.GetMilitaryConfigById(4)->expNum, 800);
    EXPECT_EQ(military.GetMilitaryConfigById(5), nullptr);
}

class RankingTest : public tests::ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        RandomNameInfoMgr::Instance().Init();
        RankingConfigMgr::Instance().Init();
    }
    static RankingRoleData Rival(std::string name, float num, bool isPlayer = false)
    {
        RankingRoleData row;
        row.name = std::move(name);
        row.num = num;
        row.isPlayer = isPlayer;
        return row;
    }
};

// Fixture bands: [0, 1000) 3 rivals weight 2 gain 5..9; [1000, open) 2 rivals weight 0; [5000, 6000) 1 rival weight 1
// gain 500. The refresh always makes 3 climbs.
TEST_F(RankingTest, RivalsAreGeneratedBandByBandInsideEachBand)
{
    const std::vector<RankingRoleData> rivals = RankingConfigMgr::Instance().GetRankingListName();
    ASSERT_EQ(rivals.size(), 6u);
    const std::set<std::string> names{"Alice", "Boris", "Chloe"};
    for (size_t i = 0; i < rivals.size(); ++i) {
        EXPECT_EQ(names.count(rivals[i].name), 1u) << rivals[i].name;
        EXPECT_EQ(rivals[i].country, 0);
        EXPECT_FALSE(rivals[i].isPlayer);
    }
    for (size_t i : {0u, 1u, 2u}) {
        EXPECT_GE(rivals[i].num, 0.0f);
        EXPECT_LT(rivals[i].num, 1000.0f);
    }
    for (size_t i : {3u, 4u}) { // open upwards
        EXPECT_GE(rivals[i].num, 1000.0f);
        EXPECT_LT(rivals[i].num, static_cast<float>(std::numeric_limits<int>::max()));
    }
    EXPECT_GE(rivals[5].num, 5000.0f);
    EXPECT_LT(rivals[5].num, 6000.0f);
}

TEST_F(RankingTest, ClimbsStayUnderTheLastBandsTopAndTheListEndsSorted)
{
    EXPECT_EQ(RankingConfigMgr::Instance().GetRefreshExpNum(), 3); // only the first refresh row counts
    std::vector<RankingRoleData> list{Rival("Player", 500.0f, true), Rival("Alice", 990.0f), Rival("Boris", 5900.0f)};
    RankingConfigMgr::Instance().RefreshLvList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Boris");
    EXPECT_FLOAT_EQ(list[0].num, 6000.0f);
    EXPECT_EQ(list[1].name, "Alice");
    EXPECT_GE(list[1].num, 995.0f);
    EXPECT_LT(list[1].num, 1010.0f);
    EXPECT_EQ(list[2].name, "Player");
    EXPECT_FLOAT_EQ(list[2].num, 500.0f); // the player never climbs
}

TEST_F(RankingTest, WithNoRivalInABandOfWeightTheRefreshOnlySorts)
{
    std::vector<RankingRoleData> list{Rival("Alice", 1500.0f), Rival("Player", 700.0f, true), Rival("Boris", 9000.0f)};
    engine::LogCapture log;
    RankingConfigMgr::Instance().RefreshLvList(list);
    EXPECT_EQ(list[0].name, "Boris");
    EXPECT_FLOAT_EQ(list[0].num, 9000.0f);
    EXPECT_FLOAT_EQ(list[1].num, 1500.0f);
    EXPECT_FLOAT_EQ(list[2].num, 700.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(RankingTest, WeightsAddingUpBeyondTheIntRangeStillDrawEveryBandAndCount)
{
    tests::TempAssets assets;
    assets.CopyFixtureTable("RandomNameInfo");
    assets.CopyFixtureTable("RankingRewardConfig");
    assets.Table("RankingConfig", R"([
        {"id": 1, "downSection": 0, "upSection": 1000, "count": 1, "weight": 2147483647, "refreshNum": "1"},
        {"id": 2, "downSection": 1000, "upSection": 2000, "count": 1, "weight": 2147483647, "refreshNum": "1"}])");
    assets.Table("RankingFreshConfig", R"([{"id": 1, "lvNum": "1,2", "lvWeight": "2147483647,2147483647"}])");
    UseAssets(assets.Root());
    RankingConfigMgr::Instance().Init();

    std::set<int> climbs;
    bool lowClimbed = false;
    bool highClimbed = false;
    for (int i = 0; i < 60; ++i) {
        climbs.insert(RankingConfigMgr::Instance().GetRefreshExpNum());
        std::vector<RankingRoleData> list{Rival("Low", 10.0f), Rival("High", 1010.0f)};
        RankingConfigMgr::Instance().RefreshLvList(list);
        for (const RankingRoleData& row : list) {
            lowClimbed = lowClimbed || (row.name == "Low" && row.num > 10.0f);
            highClimbed = highClimbed || (row.name == "High" && row.num > 1010.0f);
        }
    }
    EXPECT_EQ(climbs, (std::set<int>{1, 2}));
    EXPECT_TRUE(lowClimbed);
    EXPECT_TRUE(highClimbed);
}

TEST_F(RankingTest, RewardRowsInTableOrder)
{
    const auto& rewards = RankingConfigMgr::Instance().RewardConfigs();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1]->ranking, 10);
    EXPECT_EQ(rewards[1]->bg, "rank_silver");
    EXPECT_EQ(RankingConfigMgr::Instance().RankingConfigs().size(), 3u);
}

} // namespace
