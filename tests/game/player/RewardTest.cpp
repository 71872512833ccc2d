#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/TreasureChestMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/RewardHelper.h"
#include "game/rules/TreasureBoxHelper.h"
#include "game/rules/TreasureChestHelper.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/LobbyServices.h"
#include "tests/game/player/PlayerTestSupport.h"

#include <map>
#include <set>

namespace {

using namespace Tarnwood;
using tests::L;

std::string Text(const RewardConfigData& r)
{
    return std::to_string(static_cast<int>(r.Type)) + "|" + r.Value + "|" + r.Amount;
}

std::vector<std::string> Texts(const std::vector<RewardConfigData>& rewards)
{
    std::vector<std::string> texts;
    for (const RewardConfigData& r : rewards) {
        texts.push_back(Text(r));
    }
    return texts;
}

// Screens standing at one tutorial step.
class GuideAt final : public LobbyServices
{
public:
    explicit GuideAt(GuideType step) : step_(step) {}
    void OpenLoadingPage() override {}
    void UpdateLoadingPage() override {}
    bool IsLoadingComplete() override { return true; }
    void CloseLoadingPage() override {}
    void OpenMainPage() override {}
    void CloseMainPage() override {}
    void OpenGamePage() override {}
    void CloseGamePage() override {}
    void OpenGameResultWindow(bool) override {}
    void OpenOfferResultWindow(bool) override {}
    void InitPreview() override {}
    void DisposePreview() override {}
    void InitStagePreview() override {}
    void SetStagePreview() override {}
    void DisposeStagePreview() override {}
    void InitSnipeGuide() override {}
    void DisposeSnipeGuide() override {}
    void InitRedDots() override {}
    GuideType CurGuideType() override { return step_; }

private:
    GuideType step_;
};

using RewardStringTest = tests::PlayerTest;

TEST_F(RewardStringTest, RewardStringsReadAsRecords)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"{type=Money:value=1:amount=500}&{type=3:value=1001:amount=20}", {"1|1|500", "3|1001|20"}},
        {"{amount=5:value=2:type=Prop}", {"2|2|5"}},
        {"{type=money:value=1}", {"0|1|"}},           // names are case-sensitive
        {"[type=1:note=x:type=2:value=1]", {"2|1|"}}, // other names ignored, the later one wins
        {"[amount=1=2:value=3]", {"0|3|1"}},          // the value ends at a second '='
        {"[type=9:value=1:amount=1]", {"9|1|1"}},     // a number outside the enumeration is kept
        {"", {}},                                     // an empty string is no reward
        {"{type=1:value=1:amount=5}&&{type=1:value=2:amount=6}", {"1|1|5", "1|2|6"}},
        {"x&{type=1:value=1:amount=5}", {"1|1|5"}},
        {"{type=1:value}", {}},
    };
    for (const Case& c : cases) {
        std::vector<RewardConfigData> records{RewardConfigData{RewardTypeEnum::Weapon, "stale", ""}};
        engine::LogCapture log;
        const int count = KeyValueResolver::GetRewardConfigDataArray(c.text, records);
        EXPECT_EQ(Texts(records), c.records) << c.text;
        EXPECT_EQ(count, static_cast<int>(c.records.size())) << c.text;
    }
    EXPECT_EQ(Text(KeyValueResolver::GetRewardConfigData("{value=2:amount=5}")), "0|2|5");
}

TEST_F(RewardStringTest, BrokenItemsAreLoggedWithTheWholeString)
{
    engine::LogCapture log;
    std::vector<RewardConfigData> records;
    KeyValueResolver::GetRewardConfigDataArray("{type=1:value=1:amount=5}&&", records);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "{type=1:value=1:amount=5}&&"));
}

TEST_F(RewardStringTest, KeyValueStringsReadTheirTwoValues)
{
    std::vector<KeyValueData> pairs;
    engine::LogCapture log;
    EXPECT_EQ(KeyValueResolver::GetKeyValueArray("{a=1:b=2}&[k=x:v=y]&{only=1}", pairs), 2);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].Key, "1");
    EXPECT_EQ(pairs[0].Value, "2");
    EXPECT_EQ(pairs[1].Key, "x");
    EXPECT_EQ(KeyValueResolver::GetKeyValue("{a=1:b=2:c=3}").Key, "");
}

class RewardTest : public tests::PlayerTest
{
protected:
    void SetUp() override
    {
        tests::PlayerTest::SetUp();
        Launch();
        InitWeapons();
        ClearRecords();
    }
};

TEST_F(RewardTest, GrantingARewardGoesToTheRightBalance)
{
    struct Case
    {
        RewardConfigData reward;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {{RewardTypeEnum::Money, "2", "50"}, {"Event_Player_Gold(50,0)"}},
        {{RewardTypeEnum::Money, "gold", "5,3"}, {"Event_Player_Gold(5,3)"}}, // the change as written
        {{RewardTypeEnum::Prop, "1", "2"}, {"Event_Player_Grenade(2,0)"}},
        {{RewardTypeEnum::Prop, "treat", "1"}, {"Event_Player_Treat(1,0)"}},
        {{RewardTypeEnum::Prop, "3", "1"}, {}},
        {{RewardTypeEnum::WeaponPiece, "103", "10"}, {"Event_Weapon_PieceChanged"}},
        {{RewardTypeEnum::WeaponPiece, "999", "10"}, {}},
        {{RewardTypeEnum::Weapon, "103", ""}, {}},
        {{RewardTypeEnum::Money, "diamond", "5"}, {}},
        {{RewardTypeEnum::WeaponPiece, "103", "many"}, {}},
        {{RewardTypeEnum{}, "1", "1"}, {}},
    };
    for (const Case& c : cases) {
        ClearRecords();
        RewardHelper::Instance().ReviveReward(c.reward);
        EXPECT_EQ(events_, c.events) << Text(c.reward);
    }
    PlayerMgr& mgr = PlayerMgr::Instance();
    EXPECT_EQ(mgr.Gold(), L(5070));
    EXPECT_EQ(mgr.Grenade(), L(4));
    EXPECT_EQ(mgr.Treat(), L(2));
    EXPECT_EQ(mgr.GetWeaponPiece(103), 10);
    EXPECT_EQ(WeaponCtrl::Instance().GetWeaponData(103)->CurrentPiece, 10);
    EXPECT_FALSE(mgr.IsUnlockWeapon(103));
}

TEST_F(RewardTest, SeveralStringsAreReadFirstThenGrantedInOrder)
{
    RewardHelper::Instance().ReviveRewardByContents(
        {"{type=1:value=1:amount=10}", "", "{type=2:value=2:amount=1}&{type=1:value=2:amount=3}"});
    EXPECT_EQ(events_, (std::vector<std::string>{"Event_Player_Money(10,0)", "Event_Player_Treat(1,0)",
                                                 "Event_Player_Gold(3,0)"}));
}

TEST_F(RewardTest, AmountRangesAndWeightedAmounts)
{
    std::set<std::string> oneToFive;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(TreasureBoxHelper::RangeAmount("3,3"), "3");
        EXPECT_EQ(TreasureBoxHelper::WeightedAmount("10:0,20:1"), "20");
        oneToFive.insert(TreasureBoxHelper::RangeAmount("1,5"));
    }
    EXPECT_EQ(oneToFive, (std::set<std::string>{"1", "2", "3", "4", "5"}));
    const engine::RandomState before = engine::Random::State();
    EXPECT_EQ(TreasureBoxHelper::RangeAmount("7"), "7");
    EXPECT_EQ(engine::Random::State(), before); // a single value draws nothing
    EXPECT_EQ(TreasureBoxHelper::WeightedAmount("1:0,2:0"), "0");
    EXPECT_EQ(TreasureBoxHelper::WeightedAmount(""), "0");
}

TEST_F(RewardTest, DuringTheGoldBoxTutorialABoxHoldsTheFixedFirstReward)
{
    LobbyServices::Install(*runtime_, std::make_unique<GuideAt>(GuideType::ClickGoldGainBoxBtn_404));
    for (TreasureBoxType type : {TreasureBoxType::Normal, TreasureBoxType::Gold}) {
        EXPECT_EQ(Texts(TreasureBoxHelper::Instance().GetBoxReward(type, 1)),
                  (std::vector<std::string>{"1|1|1000", "2|1|2"}));
    }
    LobbyServices::Install(*runtime_, std::make_unique<GuideAt>(GuideType::ClickFirstBox_403));
    EXPECT_EQ(TreasureBoxHelper::Instance().GetBoxReward(TreasureBoxType::Gold, 1).size(), 5u);
}

TEST_F(RewardTest, ABoxHoldsItsCountsOfEachKindAndNeverAPieceTwice)
{
    for (int round = 0; round < 30; ++round) {
        const std::vector<RewardConfigData> rewards =
            TreasureBoxHelper::Instance().GetBoxReward(TreasureBoxType::Gold, -1);
        std::map<std::string, int> kinds;
        for (const RewardConfigData& r : rewards) {
            const std::string kind = std::to_string(static_cast<int>(r.Type)) + "|" + r.Value;
            ++kinds[kind];
            if (kind == "1|1") {
                const int amount = std::stoi(r.Amount);
                EXPECT_TRUE(amount >= 100 && amount <= 200) << r.Amount;
            }
        }
        // Two money, one military (3 exactly), and the two usable props and pieces once each: never weapon
        // 105, which pieces cannot unlock.
        EXPECT_EQ(kinds, (std::map<std::string, int>{{"1|1", 2}, {"1|5", 1}, {"2|1", 1}, {"3|103", 1}}));
        for (const RewardConfigData& r : rewards) {
            if (r.Type == RewardTypeEnum::WeaponPiece) {
                EXPECT_EQ(r.Amount, "20");
            }
            if (r.Value == "5") {
                EXPECT_EQ(r.Amount, "3");
            }
        }
    }
}

TEST_F(RewardTest, APieceDrawWithTooFewEntriesGivesWhatItCan)
{
    const ConfigRows<TreasureBoxItemConfig> items =
        TreasureBoxMgr::Instance().GetTreasureBoxItemConfigs(TreasureBoxType::Gold, 1);
    engine::LogCapture log;
    EXPECT_EQ(TreasureBoxHelper::Instance().GetPieceReward(items, 3).size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "too few distinct props and pieces"));
    EXPECT_TRUE(TreasureBoxHelper::Instance().GetCoinReward(items, 2, CoinType::key).empty());
}

TEST_F(RewardTest, ChestsDrawIndependentlyByWeight)
{
    TreasureChestHelper& chests = TreasureChestHelper::Instance();
    const std::vector<RewardConfigData> ten = chests.GetRandomTenReward(2);
    ASSERT_EQ(ten.size(), 10u);
    for (const RewardConfigData& r : ten) {
        EXPECT_EQ(r.Type, RewardTypeEnum::Prop);
        EXPECT_TRUE(r.Amount == "1" || r.Amount == "2" || r.Amount == "3") << r.Amount;
    }
    std::map<int, int> kinds;
    for (const RewardConfigData& r : chests.GetMultiRandomReward(1, 400)) {
        ++kinds[static_cast<int>(r.Type)];
    }
    EXPECT_GT(kinds[1], kinds[3]); // weights 60 and 40
    EXPECT_GT(kinds[3], 100);
    engine::LogCapture log;
    EXPECT_EQ(chests.GetRandomSingleReward(99).Type, RewardTypeEnum{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing to draw"));
}

TEST_F(RewardTest, ChestWeightsAddingUpBeyondTheIntRangeStillDrawEveryItem)
{
    OverrideAsset("JsonData/ChestItem_1.json", R"([
        {"type": "Money", "value": "1", "weight": 2147483647, "numRange": "1"},
        {"type": "WeaponPiece", "value": "103", "weight": 2147483647, "numRange": "1"}])");
    Singleton<TreasureChestMgr>::Release();
    TreasureChestMgr::Instance().Init();
    ASSERT_EQ(TreasureChestMgr::Instance().GetTotalWeight(1), 4294967294);
    std::map<int, int> kinds;
    for (const RewardConfigData& r : TreasureChestHelper::Instance().GetMultiRandomReward(1, 200)) {
        ++kinds[static_cast<int>(r.Type)];
    }
    EXPECT_GT(kinds[static_cast<int>(RewardTypeEnum::Money)], 50);
    EXPECT_GT(kinds[static_cast<int>(RewardTypeEnum::WeaponPiece)], 50);
}

} // namespace
