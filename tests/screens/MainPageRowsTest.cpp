// The main page's counters, gold-for-advert button, main-task row and treasure-box slots, and the rules of their
// numbers and texts.

#include "tests/screens/MainPageSupport.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/MainQuestConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/main/UIMainPageBoxItem.h"
#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using namespace Tarnwood;
using Foundation::Long2;
using screentest::MainPageTest;

// Checks the main page's numbers and texts at two levels: first the rules of MainPageTexts alone,
// on plain values, then an opened page whose rows follow the coins, tasks and boxes held by
// PlayerMgr. The page tests seed the record, open the page, press its handlers directly and read
// back texts, active objects and opened windows. WindowOf gives null for a window that is missing
// and also for one that is kept but inactive, so a closed window is not mistaken for one on show.
template <class W> W* WindowOf(UIMainPage* page)
{
    auto* window = dynamic_cast<W*>(page->GetWindowByType(std::type_index(typeid(W))));
    return window != nullptr && window->IsActive() ? window : nullptr;
}

// --- numbers and texts ---

using MainPageTextsTest = MainPageTest;

TEST_F(MainPageTextsTest, CountersShowADecimalOnlyAboveTenThousand)
{
    // 10000 itself still shows no decimal; 10001 is the first whole amount that does.
    for (int amount : {0, 9999, 10000, 10001, 125000}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(MainPageTexts::Counter(Long2(amount)), Long2Tools::ToString(Long2(amount), amount > 10000 ? 1 : 0));
    }
}

TEST_F(MainPageTextsTest, AMoneyChangeShowsTheOldBalanceAndTheChangeInWhite)
{
    const std::string markup = "<color=#FFFFFF><size=50>";
    // The first argument is the balance after the change, so the old one is worked back: 505 with
    // a change of +5 shows 500, followed by +5 in the white markup.
    EXPECT_EQ(MainPageTexts::MoneyChange(Long2(505), 5.0f), Long2Tools::ToString(Long2(500), 0) + markup + "+" +
                                                                Long2Tools::ToString(Long2(5), 0) + "</size></color>");
    // Here 495 with a change of -5 also goes back to 500. The minus comes from the number's own
    // text, so only a gain needs a sign added.
    EXPECT_EQ(MainPageTexts::MoneyChange(Long2(495), -5.0f),
              Long2Tools::ToString(Long2(500), 0) + markup + Long2Tools::ToString(Long2(-5), 0) + "</size></color>")
        << "a loss has no plus sign";
}

TEST_F(MainPageTextsTest, WholePointsTakeTheIntegerPartSaturatedToThirtyTwoBits)
{
    EXPECT_EQ(MainPageTexts::IntValue(Long2::zero, 9), 0);
    EXPECT_EQ(MainPageTexts::IntValue(Long2(1234), 9), 1234);
    // The fraction is cut off, not rounded: 7.9 gives 7.
    EXPECT_EQ(MainPageTexts::IntValue(Long2(7.9f), 9), 7);
    // A value too large for an int stops at INT_MAX instead of wrapping to a wrong or negative
    // number.
    EXPECT_EQ(MainPageTexts::IntValue(Long2("5,12"), 0), INT_MAX);
}

TEST_F(MainPageTextsTest, TheMainTaskCountsByItsQuestType)
{
    Seed({"--stage-num", "9", "--weapon", "201"});
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetTaskCount_main(12);
    // The level that the "201,3" cases below look up: their middle number, 3, selects the clip
    // size.
    player.GetPlayerWeaponData(201)->clipSizeLv = 4;
    struct Case
    {
        QuestType type;
        // The quest's value in the form the config row holds it: a plain number, or parts split by
        // commas.
        const char* value;
        float current;
        float target;
    };
    // At stage 9 the missions passed are 8. The weapon texts read weapon, attribute, goal:
    // "201,3,5" gives 4 of 5 from the level set above. A text without its goal falls back to 0 of
    // 1. A weapon not owned (202) or an unknown attribute (9) counts 0 but keeps the goal of 5.
    // The last type has no count of its own here and reads 0 of 1.
    const Case cases[] = {
        {QuestType::KillEnemy_Ach, "30", 12, 30},
        {QuestType::HeadshotEnemy_Ach, "15", 12, 15},
        {QuestType::PassLv_Ach, "12", 8, 12},
        {QuestType::UpWeaponAttLv_Main, "201,3,5", 4, 5},
        {QuestType::UpWeaponAttLv_Main, "201,3", 0, 1},
        {QuestType::UpWeaponAttLv_Main, "202,3,5", 0, 5},
        {QuestType::UpWeaponAttLv_Main, "201,9,5", 0, 5},
        {QuestType::BuyWeapon_Main, "201", 1, 1},
        {QuestType::BuyWeapon_Main, "202", 0, 1},
        {QuestType::FinishLv_Daily, "3", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + c.value);
        MainQuestConfig row;
        row.questType = static_cast<int>(c.type);
        row.questValue = c.value;
        const MainPageTexts::Progress progress = MainPageTexts::MainTask(row);
        EXPECT_FLOAT_EQ(progress.current, c.current);
        EXPECT_FLOAT_EQ(progress.target, c.target);
    }
    EXPECT_EQ(MainPageTexts::ProgressText({8, 12}), "8/12");
    EXPECT_EQ(MainPageTexts::ProgressText({3, 2}), "2/2") << "a task met beyond its goal reads as met";
    // A goal of 0 must not be divided by. The next check holds the lower end: a negative count
    // fills nothing.
    EXPECT_FLOAT_EQ(MainPageTexts::Fill(3, 0), 1.0f) << "an empty goal reads full once reached";
    EXPECT_FLOAT_EQ(MainPageTexts::Fill(-1, 11), 0.0f);
}

// --- the page's rows ---

TEST_F(MainPageTest, AMoneyGainCountsDownToThePlainBalanceAndGoldShowsItsDecimal)
{
    // Gold starts exactly on the limit, so gaining a single coin is enough to bring the decimal
    // in.
    Seed({"--stage-num", "4", "--guides", "all", "--money", "500", "--gold", "10000"});
    UIMainPage* page = OpenPage();
    EXPECT_EQ(page->_goldText->GetText(), Long2Tools::ToString(Long2(10000), 0));
    PlayerMgr& player = PlayerMgr::Instance();
    player.AddCoin(CoinType::gold, Long2(1));
    EXPECT_EQ(page->_goldText->GetText(), Long2Tools::ToString(Long2(10001), 1));

    player.AddCoin(CoinType::money, Long2(5));
    EXPECT_EQ(page->_moneyText->GetText(), MainPageTexts::MoneyChange(Long2(505), 5.0f));
    // The change text is temporary; by 0.6 s it has given way to the plain balance.
    Run(0.6f);
    EXPECT_EQ(page->_moneyText->GetText(), Long2Tools::ToString(Long2(505), 0));
    player.AddCoin(CoinType::money, Long2::zero);
    EXPECT_EQ(page->_moneyText->GetText(), Long2Tools::ToString(Long2(505), 0)) << "no change: the balance at once";
}

TEST_F(MainPageTest, TheGoldAdvertWaitsForItsIntervalThenGrantsGold)
{
    Seed({"--stage-num", "14", "--guides", "all", "--gold", "100"});
    PlayerMgr& player = PlayerMgr::Instance();
    const int interval = ConstantMgr::Config()->mainPageAdsGainGoldInterTime;
    // Stamps the last offer so that 0.2 s of the interval is left. The text reads 00:01, so a part
    // of a second is rounded up and never shown as 00:00 while the player still waits.
    player.SetMainPageGainGoldAdsTime(NetworkClock::Now().AddSeconds(-(interval - 0.2)));
    UIMainPage* page = OpenPage();
    EXPECT_TRUE(page->_gainGoldBtn_notWatch->ActiveSelf());
    EXPECT_FALSE(page->_gainGoldBtn_canWatch->ActiveSelf());
    EXPECT_EQ(page->_gainGoldBtn_timeText->Label()->GetText(), "00:01") << "the countdown starts at 1 s";
    // A press during the wait must not reach the advert, so no show event may have been logged.
    page->OnGainGoldBtnClick();
    EXPECT_THAT(analytics_->events, testing::Not(testing::Contains(testing::HasSubstr("kp_ad_show"))));

    // The clock of the tests stands still: the interval passes when the last offer is stamped earlier.
    player.SetMainPageGainGoldAdsTime(NetworkClock::Now().AddSeconds(-interval));
    // Longer than the one second the countdown began with, so it runs out and the button reads the
    // new stamp.
    Run(1.5f);
    EXPECT_TRUE(page->_gainGoldBtn_canWatch->ActiveSelf()) << "redrawn when the countdown ends";
    // Taken as a difference, so the check does not depend on the count the record starts with.
    const int before = player.MainPageGainGoldAdsCount();
    page->OnGainGoldBtnClick();
    EXPECT_THAT(analytics_->events, testing::Contains("kp_ad_show ad_pos=addgold"));
    EXPECT_EQ(player.MainPageGainGoldAdsCount(), before + 1);
    EXPECT_TRUE(page->_gainGoldBtn_notWatch->ActiveSelf()) << "the next offer waits again";
    auto* window = WindowOf<UIGainRewardWindow>(page);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Rewards().size(), 1u);
    EXPECT_EQ(window->Rewards()[0].Value, "2");
    Run(1.0f);
    window->OnClaimBtnClick();
    Frame();
    // The gold is compared after the claim: the seeded 100 plus the amount set in the config.
    EXPECT_EQ(player.Gold(), Long2(100 + ConstantMgr::Config()->mainPageAdsGainGoldNum));
}

TEST_F(MainPageTest, TheMainTaskRowClaimsAMetTaskPointsAtTheStartOrOpensWeapons)
{
    Seed({"--stage-num", "4", "--guides", "all"});
    PlayerMgr& player = PlayerMgr::Instance();
    // An id that the quest table has no row for.
    player.SetMainTaskID(9999);
    UIMainPage* page = OpenPage();
    EXPECT_FALSE(page->_taskBtn_mainTask->GetGameObject()->ActiveSelf()) << "no row: the row hides";

    player.SetMainTaskID(1); // reach mission 2: met at stage 4
    // The id was set directly, so the event that announces a new main task is raised by hand for
    // the row to redraw.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Task_Main_Upgrade));
    EXPECT_TRUE(page->_taskBtn_mainTask->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(page->_claimGo->ActiveSelf());
    page->OnMainTaskBtnClick();
    EXPECT_NE(WindowOf<UIGainRewardWindow>(page), nullptr);
    EXPECT_EQ(player.MainTaskID(), 2) << "claimed and moved on";
    EXPECT_EQ(Count("Event_Task_Main_GainReward"), 1);
    EXPECT_FALSE(page->_claimGo->ActiveSelf()) << "the next task (kills) is not met";

    // Task 2 is not met, so the same press that claimed before now only points at the start
    // button, seen by its light material.
    page->OnMainTaskBtnClick();
    EXPECT_EQ(page->_playToggleOnImg->GetMaterial(), page->_lightMat) << "a kill task lights the start";
    player.SetMainTaskID(3); // own weapon 201
    page->OnMainTaskBtnClick();
    // The weapon tab is read a frame after the press that turns it on.
    Frame();
    EXPECT_TRUE(page->_weaponToggle->IsOn());
}

TEST_F(MainPageTest, TheBoxSlotsShowHeldBoxesTheNextBoxAndEmptyPlaces)
{
    struct Case
    {
        int boxes;
        int games;
        const char* states; // per slot: H held, N next box, E empty
    };
    const int start = ConstantMgr::Config()->treasureBoxStartLv;
    // Two games before the start all slots are empty. From the start on, the first free slot
    // announces the next box, so two held boxes give HHNE, and four leave no room for it.
    const Case cases[] = {
        {0, start - 2, "EEEE"}, {0, start, "NEEE"}, {2, start, "HHNE"}, {3, start, "HHHN"}, {4, start, "HHHH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " boxes, " + std::to_string(c.games) + " games");
        Seed({"--stage-num", "14", "--guides", "all"});
        PlayerMgr& player = PlayerMgr::Instance();
        player.SetGameNum(c.games);
        // The cases share one fixture and one record, so the boxes of the case before are removed
        // first.
        player.TreasureBoxDatas().clear();
        for (int i = 0; i < c.boxes; ++i) {
            // Each call with only a box argument adds one more box to the record and leaves the
            // rest as it is.
            Seed({"--box", "Silver:1"});
        }
        UIMainPage* page = OpenPage();
        for (size_t i = 0; i < page->_items.size(); ++i) {
            UIMainPageBoxItem* slot = page->_items[i].Get();
            EXPECT_EQ(slot->_haveGo->ActiveSelf(), c.states[i] == 'H') << "slot " << i;
            EXPECT_EQ(slot->_nextGo->ActiveSelf(), c.states[i] == 'N') << "slot " << i;
            EXPECT_EQ(slot->_noHaveGo->ActiveSelf(), c.states[i] == 'E') << "slot " << i;
        }
        // The page is closed and given time to go, so that the next case opens it anew and draws
        // its slots from the changed record.
        UIController::Instance()->ClosePage<UIMainPage>();
        Run(1.0f);
    }
}

TEST_F(MainPageTest, ABoxSlotOpensAFinishedBoxStartsAnotherOrWaitsForTheOneCountingDown)
{
    // A finished gold box, a silver box counting down, a normal box not started.
    Seed({"--stage-num", "14", "--guides", "all", "--box", "Gold:1:999999", "--box", "Silver:1:10", "--box",
          "Normal:1"});
    UIMainPage* page = OpenPage();
    UIMainPageBoxItem* finished = page->_items[0].Get();
    UIMainPageBoxItem* counting = page->_items[1].Get();
    UIMainPageBoxItem* waiting = page->_items[2].Get();
    EXPECT_TRUE(finished->_gainGo->ActiveSelf());
    EXPECT_TRUE(counting->_timeGo->ActiveSelf());
    EXPECT_TRUE(counting->_timeText->IsCounting());
    // Only one box counts down at a time, so the third slot does not offer to start while the
    // second is running.
    EXPECT_FALSE(waiting->_unlockGo->ActiveSelf()) << "another box counts down";

    waiting->OnSelfBtnClick();
    EXPECT_EQ(WindowOf<UIOpenTreasureBoxWindow>(page), nullptr) << "not while another box counts down";
    counting->OnSelfBtnClick();
    EXPECT_NE(WindowOf<UIOpenTreasureBoxWindow>(page), nullptr) << "a box counting down opens its window";
    // Clears the counting box's window, so that the one found next comes from the press on the
    // finished box.
    page->CloseAllWindow();
    Run(0.5f);

    finished->OnSelfBtnClick();
    auto* rewards = WindowOf<UIGainBoxRewardWindow>(page);
    ASSERT_NE(rewards, nullptr);
    EXPECT_FALSE(rewards->Rewards().empty());
    // Opening takes the box out of the record, three down to two, and the slots are drawn again
    // from the front. The pointer named finished still means slot 0, which holds the silver box
    // from here on.
    EXPECT_EQ(PlayerMgr::Instance().TreasureBoxDatas().size(), 2u);
    EXPECT_THAT(analytics_->events, testing::Contains("openbox num=Gold"));
    EXPECT_EQ(page->_items[0]->Data()->boxType, TreasureBoxType::Silver) << "the row moved up";
}

TEST_F(MainPageTest, AHeldBoxOfATypeWithoutARowShowsAnEmptySlotAndIgnoresPresses)
{
    Seed({"--stage-num", "14", "--guides", "all"});
    auto box = std::make_shared<PlayerTreasureBoxData>();
    // A type outside the box table, put into the record by hand below. The slot must be drawn as
    // empty with an error in the log, and must not fail.
    box->boxType = static_cast<TreasureBoxType>(7);
    box->chapter = 1;
    PlayerMgr::Instance().TreasureBoxDatas().push_back(box);
    UIMainPage* page = OpenPage();
    UIMainPageBoxItem* slot = page->_items[0].Get();
    EXPECT_TRUE(slot->_noHaveGo->ActiveSelf());
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "has no row in the box table"));
    slot->OnSelfBtnClick();
    EXPECT_EQ(WindowOf<UIOpenTreasureBoxWindow>(page), nullptr);
    // The unknown box stays in the record: neither drawing the slot nor pressing it removes it.
    EXPECT_EQ(PlayerMgr::Instance().TreasureBoxDatas().size(), 1u);
}

} // namespace
