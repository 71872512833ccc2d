// The shop's chests and daily free items: each way to open a chest with what it takes, counts and shows; chests that
// would give nothing take nothing; the drop-rate window; the daily chain's rule, countdowns and restart.

#include "tests/screens/ShopTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/VideoLoadItem.h"
#include "screens/progression/shop/ChestProbabilityWindowItem.h"
#include "screens/progression/shop/UIChestProbabilityWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/shop/UIShopChestNode.h"
#include "screens/progression/shop/UIShopDailyGiftNode.h"
#include "screens/progression/shop/UIShopDailyItem.h"
#include "screens/progression/shop/UIShopSubWindow.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

class ShopChestTest : public screentest::ShopTest
{
protected:
    // Opens the shop once and keeps plain pointers to its two nodes. They belong to the shop
    // window, so they are valid while it stays open.
    void SetUp() override
    {
        ShopTest::SetUp();
        shop_ = OpenShop();
        ASSERT_NE(shop_, nullptr);
        chests_ = shop_->GiftSubWindow()->_chestNode.Get();
        daily_ = shop_->GiftSubWindow()->_dailyNode.Get();
        ASSERT_NE(chests_, nullptr);
        ASSERT_NE(daily_, nullptr);
    }
    static bool Shown(const engine::GameObject* go) { return go != nullptr && go->ActiveSelf(); }
    UIGainBoxRewardWindow* ChestWindow() { return OpenWindowOf<UIGainBoxRewardWindow>(); }
    /// Claims and closes the chest window, if one is open.
    void CloseChestWindow()
    {
        if (UIGainBoxRewardWindow* window = ChestWindow()) {
            window->OnClaimBtnClick();
        }
        Run(0.5f);
    }
    // Counts exact matches against the bare event name, so an event recorded with a payload in
    // brackets is not counted. The total covers everything since SetUp.
    int Counted(EnumEventType type) const
    {
        return static_cast<int>(std::count(Events().begin(), Events().end(), engine::EnumToString(type)));
    }
    /// Refills the Gift tab, as selecting it does.
    void Refill()
    {
        shop_->_moneyToggle->SetIsOn(true);
        shop_->_giftToggle->SetIsOn(true);
    }
    // Item ids start at 1 while the list starts at 0, so item 1 sits at index 0. An id of 0 would
    // wrap to a huge index.
    UIShopDailyItem* Item(int id) { return daily_->_items[static_cast<size_t>(id - 1)].Get(); }
    bool ItemShows(int id, const char* child) { return Child(Item(id)->GetGameObject(), child)->ActiveSelf(); }

    UIShopWindow* shop_ = nullptr;
    UIShopChestNode* chests_ = nullptr;
    UIShopDailyGiftNode* daily_ = nullptr;
};

// Walks through one whole day: the free chest, a refused second free one, adverts up to the
// configured limit, and a refused one beyond it. The free chest has its own counter, so the advert
// chests still show the full limit after it.
TEST_F(ShopChestTest, TheAdvertChestIsFreeOnceADayThenOpensForAdvertsUpToTheLimit)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const int limit = ConstantMgr::Config()->adTreasureChestNumLimit;
    EXPECT_TRUE(Shown(chests_->_freeRoot.Get()));
    EXPECT_FALSE(Shown(chests_->_videoRoot.Get()));
    // Progress is compared with this starting value, so the test does not depend on what the
    // record begins with. In the end it has grown by the free chest plus the limit.
    const int progress = AchievementProgress(QuestType::DrawAgBox_Ach);

    Press(chests_->_silverChestOnceFreeBtn.Get());
    ASSERT_NE(ChestWindow(), nullptr);
    EXPECT_FALSE(ChestWindow()->Rewards().empty());
    EXPECT_EQ(ChestWindow()->_boxIcon->GetSprite(), ChestWindow()->_normalSp);
    EXPECT_EQ(player.AdTreasureChestFreeNum(), 1);
    EXPECT_EQ(Counted(EnumEventType::Event_Watch_Free_Ad_Treasure_Chest), 1);
    EXPECT_EQ(AchievementProgress(QuestType::DrawAgBox_Ach), progress + 1);
    EXPECT_EQ(analytics_->events.back(), "kp_ad_show ad_pos=freebox");
    EXPECT_FALSE(Shown(chests_->_freeRoot.Get()));
    EXPECT_TRUE(Shown(chests_->_videoRoot.Get()));
    EXPECT_EQ(chests_->_silverChestNumText->GetText(),
              "Free chests left today: <color=#9DFF33>" + std::to_string(limit) + "</color>/" + std::to_string(limit));
    EXPECT_TRUE(chests_->_videoLoadItem->IsPulsing());
    EXPECT_FALSE(Shown(chests_->_timeText->GetGameObject()));
    CloseChestWindow();

    Press(chests_->_silverChestOnceFreeBtn.Get());
    EXPECT_EQ(ChestWindow(), nullptr) << "one free chest a day";

    // Each window is claimed and closed before the next press, so that a window found in the
    // following round is a new one.
    for (int opened = 1; opened <= limit; ++opened) {
        Press(chests_->_silverChestOnceBtn.Get());
        ASSERT_NE(ChestWindow(), nullptr);
        EXPECT_EQ(player.AdTreasureChestNum(), opened);
        CloseChestWindow();
    }
    EXPECT_EQ(Counted(EnumEventType::Event_Watch_Ad_Treasure_Chest), limit);
    EXPECT_EQ(AchievementProgress(QuestType::DrawAgBox_Ach), progress + 1 + limit);
    EXPECT_EQ(chests_->_silverChestNumText->GetText(),
              "Free chests left today: <color=#FF3C3C>0</color>/" + std::to_string(limit));
    EXPECT_FALSE(chests_->_videoLoadItem->IsPulsing());
    ASSERT_TRUE(Shown(chests_->_timeText->GetGameObject()));
    // The clock stands at 10:00:00, which leaves exactly 14 hours.
    EXPECT_EQ(chests_->_timeText->Label()->GetText(), "14:00:00") << "to midnight of network time";

    Press(chests_->_silverChestOnceBtn.Get());
    EXPECT_EQ(ChestWindow(), nullptr);
    EXPECT_EQ(player.AdTreasureChestNum(), limit);
    // The tip is read one frame after the refused press.
    Frame();
    EXPECT_EQ(Tips(), std::vector<std::string>{"No more free chests today. Come back tomorrow!"});
}

// Runs one script over both chest kinds: open with a key, fail without one, pay with gold, then
// fail one short of the price. Each round sets its own coins, so the second does not depend on
// what the first left.
TEST_F(ShopChestTest, TheKeyAndGoldChestsOpenByTheirKeyOrForGold)
{
    struct Case
    {
        TreasureBoxType box;
        CoinType key;
        int price;
        bool countsGoldChests;
    };
    // Both kinds are paid from the same gold balance, but each has its own key coin. Opening the
    // gold box moves the DrawAuBox_Ach achievement; opening the silver one must leave it alone.
    const Case cases[] = {{TreasureBoxType::Silver, CoinType::keyAg, 60, false},
                          {TreasureBoxType::Gold, CoinType::key, 150, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.box));
        // Picks the matching widgets for the kind under test, so the steps below read the same for
        // both.
        const bool gold = c.box == TreasureBoxType::Gold;
        engine::GameObject* keyRoot = (gold ? chests_->_onceKeyRoot : chests_->_onceAgKeyRoot).Get();
        engine::GameObject* goldRoot = (gold ? chests_->_onceGoldRoot : chests_->_onceAgGoldRoot).Get();
        MyTMP* keyText = (gold ? chests_->_goldChestOnceKeyText : chests_->_agKeyCostText).Get();
        MyTMP* costText = (gold ? chests_->_goldChestOnceCostText : chests_->_agCostText).Get();
        MyButton* keyBtn = (gold ? chests_->_goldChestKeyOnceBtn : chests_->_agKeyOpenBtn).Get();
        MyButton* goldBtn = (gold ? chests_->_goldChestOnceBtn : chests_->_agOpenBtn).Get();
        const auto& sprite = [&](UIGainBoxRewardWindow* w) { return gold ? w->_goldSp : w->_silverSp; };
        const int progress = AchievementProgress(QuestType::DrawAuBox_Ach);
        // Gold for exactly one chest and a single key: the key opening must leave the gold whole,
        // and the gold opening must then bring it to 0.
        SetCoin(CoinType::gold, c.price);
        SetCoin(c.key, 1);
        Refill();

        EXPECT_TRUE(Shown(keyRoot));
        EXPECT_FALSE(Shown(goldRoot));
        EXPECT_EQ(keyText->GetText(), "1/1");
        Press(keyBtn);
        ASSERT_NE(ChestWindow(), nullptr);
        EXPECT_EQ(ChestWindow()->_boxIcon->GetSprite(), sprite(ChestWindow()));
        EXPECT_EQ(Coin(c.key), 0.0);
        EXPECT_EQ(Coin(CoinType::gold), c.price) << "a key is used before gold";
        EXPECT_FALSE(Shown(keyRoot)) << "the price shows at once";
        EXPECT_TRUE(Shown(goldRoot));
        EXPECT_EQ(costText->GetText(), "x" + std::to_string(c.price));
        EXPECT_EQ(costText->GetColor(), UIShopChestNode::kEnoughColor);
        CloseChestWindow();

        // The only key was spent above, so this press must open nothing and must not fall back to
        // gold, which the next press needs.
        Press(keyBtn);
        EXPECT_EQ(ChestWindow(), nullptr) << "no key, no chest";
        Press(goldBtn);
        ASSERT_NE(ChestWindow(), nullptr);
        EXPECT_EQ(Coin(CoinType::gold), 0.0);
        // The balance is now 0, below the price, so the label changes colour without a refill.
        EXPECT_EQ(costText->GetColor(), UIShopChestNode::kNotEnoughColor);
        CloseChestWindow();
        // Two chests were opened in this round, one by key and one for gold, and both count for
        // the gold box. The refused press adds nothing.
        EXPECT_EQ(AchievementProgress(QuestType::DrawAuBox_Ach), progress + (c.countsGoldChests ? 2 : 0));

        // One short of the price: 59 for the silver box and 149 for the gold one. The pop-up
        // therefore asks for exactly 1 more, and the balance stays as it was.
        SetCoin(CoinType::gold, c.price - 1);
        Press(goldBtn);
        EXPECT_EQ(ChestWindow(), nullptr);
        UIGetGoldPop* pop = OpenWindowOf<UIGetGoldPop>();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->_goldDescText->GetText(), "You need 1 more gems.");
        EXPECT_EQ(Coin(CoinType::gold), c.price - 1.0);
        pop->OnCloseBtnClick();
        Run(0.5f);
    }
}

// Tries the four ways of opening against emptied tables: free, advert, key and gold. The counts,
// coins and achievement are checked once at the end, so a charge made by one of them would still
// show.
TEST_F(ShopChestTest, AChestWhoseDrawGivesNothingTakesNothingAndOpensNothing)
{
    EmptyBoxTables("BoxItem_Normal");
    EmptyBoxTables("BoxItem_Gold");
    PlayerMgr& player = PlayerMgr::Instance();
    SetCoin(CoinType::gold, 500);
    SetCoin(CoinType::key, 1);
    Refill();
    // Read before the first press, because an advert shown for an empty draw would raise it.
    const int watched = AchievementProgress(QuestType::WatchAds_Ach);
    Press(chests_->_silverChestOnceFreeBtn.Get());
    // The free press used nothing up, so the free chest is marked as taken by hand to bring the
    // advert button into play. This is the 1 expected below.
    player.AddAdTreasureChestFreeNum(1);
    chests_->UpdateNormal();
    Press(chests_->_silverChestOnceBtn.Get());
    Press(chests_->_goldChestKeyOnceBtn.Get());
    // With the key gone the node must be updated to offer the gold price, so that the last press
    // tries the remaining way of paying.
    SetCoin(CoinType::key, 0);
    chests_->UpdateGold();
    Press(chests_->_goldChestOnceBtn.Get());

    EXPECT_EQ(ChestWindow(), nullptr);
    EXPECT_EQ(player.AdTreasureChestFreeNum(), 1) << "only the count set by the test";
    EXPECT_EQ(player.AdTreasureChestNum(), 0);
    EXPECT_EQ(AchievementProgress(QuestType::WatchAds_Ach), watched) << "no advert was shown for nothing";
    EXPECT_EQ(Coin(CoinType::gold), 500.0);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "Normal chest drew no reward"));
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "Gold chest drew no reward"));
}

// The list reuses a fixed number of cells for a longer set of rows: the item list is as long as
// the view holds, while MaxCount follows the row count.
TEST_F(ShopChestTest, TheDropRateWindowListsTheChestsRowsInAtMostTheTemplatesCells)
{
    Press(chests_->_goldChestInfoBtn.Get());
    auto* window = OpenWindowOf<UIChestProbabilityWindow>();
    ASSERT_NE(window, nullptr);
    ScrollRectEx* list = window->_scrollEx.Get();
    const int cells = window->ViewCount();
    const size_t rows = TreasureBoxHelper::Instance().BoxInfoConfigs.size();
    // Without more rows than cells the later size checks could not tell the two numbers apart, so
    // the test stops here if the table shrinks.
    ASSERT_GT(rows, static_cast<size_t>(cells)) << "the gold box lists more rows than the list has cells";
    Frame();
    EXPECT_EQ(list->ItemList().size(), static_cast<size_t>(cells));
    EXPECT_EQ(list->MaxCount(), static_cast<int>(rows));
    auto* first = dynamic_cast<ChestProbabilityWindowItem*>(list->ItemList()[0].Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_nameText->GetText(), "Coins");
    EXPECT_EQ(first->_probabilityText->GetText(), "80%");
    EXPECT_EQ(first->_numText->GetText(), "900");
    EXPECT_FALSE(first->_pieceIcon->ActiveSelf());
    // Index 6 is a weapon piece row, the counterpart to the coin row at index 0: the piece icon
    // shows here and is hidden there.
    auto* piece = dynamic_cast<ChestProbabilityWindowItem*>(list->ItemList()[6].Get());
    EXPECT_EQ(piece->Config()->type, RewardTypeEnum::WeaponPiece);
    EXPECT_TRUE(piece->_pieceIcon->ActiveSelf());

    // A box of few rows, then the first again: the list gets its full cell count back.
    auto& cached = TreasureBoxHelper::Instance().BoxInfoConfigs;
    // A copy, not a reference, because the cached rows are cut to three next and must be put back
    // in full.
    const auto all = cached;
    cached.resize(3);
    window->InitScroll();
    Frame();
    EXPECT_EQ(list->ItemList().size(), 3u);
    cached = all;
    window->InitScroll();
    Frame();
    EXPECT_EQ(list->ItemList().size(), static_cast<size_t>(cells));
}

// Item 1 opens the chain and needs no wait, but just while nothing has been taken, which is
// written as -1. A later item needs the one directly before it to be the last taken and its own
// time to have passed, the boundary included: item 2 is refused at 1799 s and given at 1800 s.
// Item 3 after item 1 is refused even at 9000 s, since item 2 was skipped.
TEST_F(ShopChestTest, TheNextDailyItemCanBeTakenOnceItsTimeHasPassedSinceTheOneBefore)
{
    struct Case
    {
        int id, updateTime, last;
        double elapsed;
        bool takeable;
    };
    const Case cases[] = {
        {1, 0, -1, 0.0, true},      {2, 1800, -1, 5000.0, false}, {2, 1800, 1, 1799.0, false},
        {2, 1800, 1, 1800.0, true}, {3, 3600, 1, 9000.0, false},  {1, 0, 1, 0.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIShopDailyItem::CanTake(c.id, c.updateTime, c.last, c.elapsed), c.takeable)
            << "item " << c.id << " after " << c.last << " taken " << c.elapsed << " s ago";
    }
}

// Follows the chain through two items. Taking one marks it finished, starts the timer of the next
// and leaves those after it in their plain waiting state.
TEST_F(ShopChestTest, TakingDailyItemsOneAfterAnother)
{
    PlayerMgr& player = PlayerMgr::Instance();
    EXPECT_TRUE(ItemShows(1, "gainBtn"));
    EXPECT_EQ(Item(1)->GetGameObject()->GetComponent<engine::Image>()->GetSprite(), Item(1)->_canGainSp);
    for (int id : {2, 3, 4}) {
        EXPECT_TRUE(ItemShows(id, "waitText_2")) << id;
        EXPECT_FALSE(ItemShows(id, "gainBtn")) << id;
    }
    EXPECT_EQ(TextAt(Item(1)->GetGameObject(), "numText"), "x300");
    ASSERT_TRUE(daily_->_downTimeText->GetGameObject()->ActiveSelf());
    // This countdown shows one second more than the time left, so 14 hours read as 14:00:01,
    // unlike the chest timer.
    EXPECT_EQ(daily_->_downTimeText->Label()->GetText(), "Resets in <color=#3DEC2F>14:00:01</color>");

    const double money = Coin(CoinType::money);
    Press(At<MyButton>(Item(1)->GetGameObject(), "gainBtn"));
    UIGainRewardWindow* window = OpenWindowOf<UIGainRewardWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Rewards()[0].Amount, "300");
    // The item is recorded as taken as soon as the window opens; the coins are checked after the
    // claim.
    EXPECT_EQ(player.GainShopDailyGiftId(), 1);
    window->OnClaimBtnClick();
    EXPECT_EQ(Coin(CoinType::money), money + 300.0);
    Run(0.5f);
    EXPECT_TRUE(ItemShows(1, "finishGo"));
    EXPECT_EQ(Item(1)->GetGameObject()->GetComponent<engine::Image>()->GetSprite(), Item(1)->_hadGainSp);
    EXPECT_TRUE(ItemShows(2, "waitTimeText"));
    EXPECT_EQ(TextAt(Item(2)->GetGameObject(), "waitTimeText"), "30:01") << "1800 s from the first item, plus one";
    EXPECT_TRUE(ItemShows(3, "waitText_2"));

    Press(At<MyButton>(Item(1)->GetGameObject(), "gainBtn"));
    EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr) << "an item is taken once";

    // The clock moves to 1800 s past the start, when item 1 was taken, which just meets item 2's
    // wait. The refill makes the items read it.
    SetClock(1800.0);
    Refill();
    EXPECT_TRUE(ItemShows(2, "gainBtn"));
    Press(At<MyButton>(Item(2)->GetGameObject(), "gainBtn"));
    ASSERT_NE(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    OpenWindowOf<UIGainRewardWindow>()->OnClaimBtnClick();
    Run(0.5f);
    EXPECT_EQ(player.GainShopDailyGiftId(), 2);
    // The wait counts from the item before, not from the start of the chain: 3600 s after item 2,
    // plus the extra second, is 60:01.
    EXPECT_EQ(TextAt(Item(3)->GetGameObject(), "waitTimeText"), "60:01");
}

TEST_F(ShopChestTest, TheChainRestartsAtMidnightAndAStaleTakeButtonGivesNothing)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Records item 1 as taken directly, without going through the button and reward window.
    player.GainShopDailyReward(1);
    SetClock(1800.0);
    Refill();
    ASSERT_TRUE(ItemShows(2, "gainBtn"));

    // One second before midnight: the countdown runs out and the chain starts again.
    SetClock(14.0 * 3600.0 - 1.0);
    daily_->InitDownTime();
    // One second is left and the countdown shows one more, so 2 s must pass; 2.5 s leaves a
    // margin.
    Run(2.5f);
    EXPECT_EQ(player.GainShopDailyGiftId(), -1);
    EXPECT_TRUE(ItemShows(2, "gainBtn")) << "the items show it at their next refill";

    // Item 2 still offers its button from before the reset, but with the last taken id back at -1
    // it no longer follows a taken item. The press must be judged by the current record, not by
    // what is drawn, and then redraw the item as waiting.
    Press(At<MyButton>(Item(2)->GetGameObject(), "gainBtn"));
    EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    EXPECT_EQ(player.GainShopDailyGiftId(), -1);
    EXPECT_TRUE(ItemShows(2, "waitText_2")) << "the item shows the chain as it is";
}

} // namespace
