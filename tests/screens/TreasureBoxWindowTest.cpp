// The treasure box window: the start of a box's timer, the time left and its gold price, the advert speed-up (one
// that ends the wait opens the box), the gold opening and its shortage, box rows without a gold rate, boxes that
// would give nothing, and the box tutorial's steps 402 and 404.

#include "tests/screens/ShopTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/LobbyServices.h"
#include "game/services/NetworkClock.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/depth/UIDepth.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

/// Box rows of round numbers: a normal box of 5399 s, a silver box without a gold rate, a gold box of an hour at a
/// gold a minute.
const char* kBoxRows = R"([
  {"boxType": "Normal", "goldCost": "30,0", "moneyCount": 1, "militaryCount": 1, "pieceCount": 2,
   "itemConfig": "BoxItem_Normal", "probabilityConfig": "BoxProbability_Normal", "openTime": 5399, "goldTime": 120,
   "nameId": 1201, "descId": 1211},
  {"boxType": "Silver", "goldCost": "60,0", "moneyCount": 2, "militaryCount": 1, "pieceCount": 3,
   "itemConfig": "BoxItem_Silver", "probabilityConfig": "BoxProbability_Silver", "openTime": 3600, "goldTime": 0,
   "nameId": 1202, "descId": 1212},
  {"boxType": "Gold", "goldCost": "150,0", "moneyCount": 2, "militaryCount": 2, "pieceCount": 4,
   "itemConfig": "BoxItem_Gold", "probabilityConfig": "BoxProbability_Gold", "openTime": 3600, "goldTime": 60,
   "nameId": 1203, "descId": 1213}
])";

// Fixture for one window and the boxes a player holds. A test puts a box in the player's list with
// Hold, shows it with Open, and then follows the same object through the window, so changes to the
// box can be read from the test's own pointer. The static helpers read the window's widgets as the
// player would see them.
class TreasureBoxWindowTest : public screentest::ShopTest
{
protected:
    // Order matters: the base fixture comes first, then the rows are served, and then the table
    // manager is released and initialised again so that it reads them. If the manager were kept,
    // the numbers expected below would depend on the table it had loaded before.
    void SetUp() override
    {
        ShopTest::SetUp();
        ServeTable("JsonData/TreasureBoxConfig", kBoxRows);
        Singleton<TreasureBoxMgr>::Release();
        TreasureBoxMgr::Instance().Init();
        PlayerMgr& player = PlayerMgr::Instance();
        // Starts from no held boxes and with both tutorial steps over, so that neither raises a
        // button or opens a spotlight in the ordinary tests. The tutorial tests turn a step back
        // on with SetNotComplete before they open the window.
        player.TreasureBoxDatas().clear();
        player.OverGuideType(GuideType::ClickStartBoxBtn_402, false);
        player.OverGuideType(GuideType::ClickGoldGainBoxBtn_404, false);
    }
    /// A held box, started `secondsAgo` before now (not started when negative).
    std::shared_ptr<PlayerTreasureBoxData> Hold(TreasureBoxType type, double secondsAgo)
    {
        auto box = std::make_shared<PlayerTreasureBoxData>();
        box->boxType = type;
        box->chapter = 1;
        // Zero counts as started, at this very moment. For a negative value the begin time is left
        // as constructed and has no meaning.
        box->isBeginTime = secondsAgo >= 0.0;
        if (box->isBeginTime) {
            // With 1000.5 seconds ago, an hour's box has 3600 - 1000.5 = 2599.5 seconds left.
            box->beginTime = NetworkClock::Now().AddSeconds(-secondsAgo);
        }
        // The list and the caller share one object. Held relies on this, since it looks for the
        // pointer itself.
        PlayerMgr::Instance().TreasureBoxDatas().push_back(box);
        return box;
    }
    // The box travels inside std::any as a shared_ptr to PlayerTreasureBoxData. A reader that
    // casts it has to name exactly that type, so changing the argument here means changing the
    // window too.
    UIOpenTreasureBoxWindow* Open(const std::shared_ptr<PlayerTreasureBoxData>& box)
    {
        return UIController::Instance()->OpenWindow<UIOpenTreasureBoxWindow>(
            UIPrefabPath::UI_OpenTreasureBoxWindow.str(), std::any(box), false, true, false);
    }
    // Used after a frame to tell whether the window has gone: null means that none of this type is
    // open.
    UIOpenTreasureBoxWindow* Window() { return OpenWindowOf<UIOpenTreasureBoxWindow>(); }
    // Compares addresses, not contents, so another box of the same type and times does not count
    // as this one.
    static bool Held(const std::shared_ptr<PlayerTreasureBoxData>& box)
    {
        const auto& boxes = PlayerMgr::Instance().TreasureBoxDatas();
        return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
    }
    static std::string TimeLeft(UIOpenTreasureBoxWindow* w) { return w->_lastTimeText->Label()->GetText(); }
    static std::string Price(UIOpenTreasureBoxWindow* w) { return w->_costGoldText->GetText(); }
    // A button counts as raised when it carries a UIDepth component. The sorting order is not
    // looked at here; the tutorial test checks it separately.
    static bool Raised(MyButton* b) { return b->GetGameObject()->GetComponent<UIDepth>() != nullptr; }
};

// Runs both cases through the whole path: the idle view, the press on start, and the closing of
// the window.
TEST_F(TreasureBoxWindowTest, ABoxNotStartedShowsItsWholeTimeAndTheStartButtonStartsIt)
{
    struct Case
    {
        TreasureBoxType type;
        const char* time;
        const char* name;
    };
    // The time is shown in whole minutes, rounded down: 5399 / 60 = 89.98 gives 89MIN, while 3600
    // / 60 gives 60MIN. The normal row is one second short of 90 minutes so that rounding up would
    // be noticed.
    const Case cases[] = {{TreasureBoxType::Normal, "89MIN", "Supply Box"},
                          {TreasureBoxType::Gold, "60MIN", "Gold Box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Hold(c.type, -1.0);
        UIOpenTreasureBoxWindow* window = Open(box);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->_startGo->ActiveSelf());
        EXPECT_FALSE(window->_reduceTimeGo->ActiveSelf());
        EXPECT_EQ(window->_allTimeText->GetText(), c.time);
        EXPECT_EQ(window->_nameText->GetText(), c.name);
        EXPECT_FALSE(window->_descText->GetText().empty());
        EXPECT_EQ(window->_icon->GetSprite(),
                  c.type == TreasureBoxType::Gold ? window->_goldBoxSp : window->_normalBoxSp);

        // The clock moves between opening and pressing, so the begin time must come from the press
        // and not from the moment the window was opened.
        SetClock(60.0);
        Press(window->_startBtn.Get());
        EXPECT_TRUE(box->isBeginTime);
        EXPECT_EQ(box->beginTime, NetworkClock::Now());
        EXPECT_EQ(Events().back(), "Event_TreasureBox_Unlock");
        // The window goes a frame after the press, so it is looked up again only then.
        Frame();
        EXPECT_EQ(Window(), nullptr);
        // Puts the clock back so that the next case starts from the same time.
        SetClock(0.0);
    }
}

// Unlike the idle view, the running view rounds up, both in seconds and in gold, and stops at
// zero.
TEST_F(TreasureBoxWindowTest, ARunningBoxShowsTheTimeLeftAndItsGoldPrice)
{
    struct Case
    {
        double secondsAgo;
        const char* left;
        const char* price;
    };
    // At 1000.5 seconds ago, 2599.5 seconds are left, shown as 2600 or 00:43:20, and 2599.5 / 60 =
    // 43.3 costs 44. One second left still costs 1 gold. At 3600 the wait is just over, and at
    // 90000 it is long past; both show zero, not a negative time or price.
    const Case cases[] = {
        {1000.5, "00:43:20", "44"}, {3599.0, "00:00:01", "1"}, {3600.0, "00:00:00", "0"}, {90000.0, "00:00:00", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        UIOpenTreasureBoxWindow* window = Open(Hold(TreasureBoxType::Gold, c.secondsAgo));
        EXPECT_FALSE(window->_startGo->ActiveSelf());
        EXPECT_TRUE(window->_reduceTimeGo->ActiveSelf());
        EXPECT_EQ(TimeLeft(window), c.left);
        EXPECT_EQ(Price(window), c.price);
        // Closes the window before the next case, so each case reads a fresh one. The boxes of
        // earlier cases stay in the list, which does no harm as the window is handed its box
        // directly.
        window->OnCloseBtnClick();
        Frame();
    }
}

// Tests both sides of the price limit on the same box: one gold short, then the exact amount.
TEST_F(TreasureBoxWindowTest, GoldOpensTheBoxAndAShortBalanceOffersTheShopWhoseJumpClosesTheWindow)
{
    // These times give a price of 44, so 43 gold is short by one, the number the popup has to
    // name.
    auto box = Hold(TreasureBoxType::Gold, 1000.5);
    SetCoin(CoinType::gold, 43);
    UIOpenTreasureBoxWindow* window = Open(box);
    Press(window->_goldGainBtn.Get());
    UIGetGoldPop* pop = OpenWindowOf<UIGetGoldPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->_goldDescText->GetText(), "You need 1 more gems.");
    EXPECT_FLOAT_EQ(pop->_bg->GetColor().a, 0.5f) << "over the box window";
    // A refused opening must leave the balance and the box as they were; the popup makes an offer
    // and takes nothing.
    EXPECT_EQ(Coin(CoinType::gold), 43.0);
    EXPECT_TRUE(Held(box));
    pop->OnJumpBtnClick();
    Frame();
    EXPECT_EQ(Window(), nullptr) << "the shop jump closes the box window";

    // The exact price is enough and leaves 0, so the comparison must let an equal balance through.
    // The price holds at 44 while more than 2580 and up to 2640 seconds remain.
    SetCoin(CoinType::gold, 44);
    window = Open(box);
    // Emptied here because the whole list is compared below: the opening must send this one
    // analytics event and no other.
    analytics_->events.clear();
    Press(window->_goldGainBtn.Get());
    EXPECT_EQ(Coin(CoinType::gold), 0.0);
    EXPECT_FALSE(Held(box));
    EXPECT_EQ(Events().back(), "Event_TreasureBox_GainReward");
    EXPECT_EQ(analytics_->events, std::vector<std::string>{"openbox num=Gold"});
    auto* chest = OpenWindowOf<UIGainBoxRewardWindow>();
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->Rewards().empty());
    EXPECT_EQ(chest->_boxIcon->GetSprite(), chest->_goldSp);
    Frame();
    EXPECT_EQ(Window(), nullptr);
}

// Follows two adverts on one box: the first shortens the wait, the second ends it.
TEST_F(TreasureBoxWindowTest, AnAdvertTakesTimeOffAndOpensTheBoxWhenTheWaitIsOver)
{
    const int reduce = ConstantMgr::Config()->treasureBoxWatchAdsReduceTime;
    // The texts expected below are worked out for 1800 seconds an advert. If the constant changes,
    // the test stops here and not with puzzling times further on.
    ASSERT_EQ(reduce, 1800);
    auto box = Hold(TreasureBoxType::Gold, 1000.0);
    UIOpenTreasureBoxWindow* window = Open(box);
    analytics_->events.clear();
    Press(window->_adsBtn.Get());
    EXPECT_EQ(analytics_->events, std::vector<std::string>{"kp_ad_show ad_pos=openboxspeedup"});
    EXPECT_EQ(Events().back(), "Event_TreasureBox_ReduceTime");
    // Of 3600 seconds 1000 have passed, so 2600 are left; an advert takes 1800 and leaves 800,
    // which is 00:13:20. The price follows: 800 / 60 = 13.3, rounded up to 14.
    EXPECT_EQ(TimeLeft(window), "00:13:20");
    EXPECT_EQ(Price(window), "14");
    EXPECT_TRUE(Held(box));
    EXPECT_EQ(Window(), window);

    // Takes 1800 from the 800 left, so the wait is over and the box opens from the same press,
    // without a further tap.
    Press(window->_adsBtn.Get());
    EXPECT_FALSE(Held(box)) << "the wait is over: the box opens";
    EXPECT_NE(OpenWindowOf<UIGainBoxRewardWindow>(), nullptr);
    Frame();
    EXPECT_EQ(Window(), nullptr);
}

// The silver row has a goldTime of 0, which cannot serve as a divisor for a price. The window
// shows a dash, and a press on the gold button logs an error and takes nothing.
TEST_F(TreasureBoxWindowTest, ABoxRowWithoutAGoldRateRefusesGoldButTakesAdverts)
{
    auto box = Hold(TreasureBoxType::Silver, 1000.0);
    SetCoin(CoinType::gold, 500);
    UIOpenTreasureBoxWindow* window = Open(box);
    EXPECT_EQ(Price(window), "-");
    Press(window->_goldGainBtn.Get());
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no positive goldTime"));
    EXPECT_EQ(Coin(CoinType::gold), 500.0);
    EXPECT_TRUE(Held(box));
    // The gold shop must not be offered either: the player has 500 gold, and more would not help
    // with this box.
    EXPECT_EQ(OpenWindowOf<UIGetGoldPop>(), nullptr);
    Press(window->_adsBtn.Get());
    EXPECT_EQ(TimeLeft(window), "00:13:20");
    Press(window->_adsBtn.Get());
    EXPECT_FALSE(Held(box));
}

// Empties the gold box's item table, so that a draw yields nothing, and then tries both ways of
// opening the box.
TEST_F(TreasureBoxWindowTest, ABoxWhoseDrawGivesNothingStaysHeldAndCostsNothing)
{
    EmptyBoxTables("BoxItem_Gold");
    auto box = Hold(TreasureBoxType::Gold, 1000.0);
    SetCoin(CoinType::gold, 500);
    UIOpenTreasureBoxWindow* window = Open(box);
    // The balance of 500 covers the price of 44, so the press gets as far as the draw. The first
    // advert leaves 800 seconds, and the second ends the wait and tries the draw again.
    Press(window->_goldGainBtn.Get());
    Press(window->_adsBtn.Get());
    Press(window->_adsBtn.Get());
    EXPECT_TRUE(Held(box));
    EXPECT_EQ(Coin(CoinType::gold), 500.0);
    EXPECT_EQ(OpenWindowOf<UIGainBoxRewardWindow>(), nullptr);
    EXPECT_EQ(Window(), window) << "the window stays with the box";
    // The time taken off by the adverts is kept although the box did not open, so it stands ready
    // at zero.
    EXPECT_EQ(TimeLeft(window), "00:00:00");
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "drew no reward"));
}

// Takes one box through both steps, with the window closed and opened again between them.
TEST_F(TreasureBoxWindowTest, TheBoxTutorialStartsTheFirstBoxThenOpensItWithItsFixedReward)
{
    LobbyServices::Install(*runtime_, std::make_unique<ScreensLobbyServices>());
    PlayerMgr& player = PlayerMgr::Instance();
    // Undoes what SetUp did, so that both steps are pending again.
    player.SetNotComplete(GuideType::ClickStartBoxBtn_402);
    player.SetNotComplete(GuideType::ClickGoldGainBoxBtn_404);
    GuideCtrl* guide = GuideCtrl::Instance();
    auto box = Hold(TreasureBoxType::Gold, -1.0);

    // Step 402 at the start button.
    UIOpenTreasureBoxWindow* window = Open(box);
    // The button is raised as soon as the window opens, while the guide's current step is read
    // after 0.2 seconds have run.
    EXPECT_TRUE(Raised(window->_startBtn.Get()));
    EXPECT_EQ(window->_startBtn->GetGameObject()->GetComponent<UIDepth>()->SortingOrder(), GuideCtrl::kRaisedOrder);
    Run(0.2f);
    EXPECT_EQ(guide->CurGuideType(), GuideType::ClickStartBoxBtn_402);
    ASSERT_NE(guide->GuideWindow(), nullptr);
    EXPECT_TRUE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    Press(window->_startBtn.Get());
    // The press alone must end the step, lower the button and hide the spotlight. All this is read
    // before time runs on, because a press on start also closes the window.
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickStartBoxBtn_402));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(402)"), Events().end());
    EXPECT_FALSE(Raised(window->_startBtn.Get()));
    EXPECT_FALSE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    Run(0.5f);

    // Step 404 at the gold button of the started box: it opens with the tutorial's fixed reward.
    SetCoin(CoinType::gold, 1000);
    window = Open(box);
    EXPECT_TRUE(Raised(window->_goldGainBtn.Get()));
    Run(0.2f);
    EXPECT_EQ(guide->CurGuideType(), GuideType::ClickGoldGainBoxBtn_404);
    Press(window->_goldGainBtn.Get());
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickGoldGainBoxBtn_404));
    EXPECT_FALSE(Raised(window->_goldGainBtn.Get()));
    auto* chest = OpenWindowOf<UIGainBoxRewardWindow>();
    ASSERT_NE(chest, nullptr);
    std::vector<RewardConfigData> first;
    // The expected rewards come from the same constant through the resolver, so the test follows a
    // change of the configured reward.
    KeyValueResolver::GetRewardConfigDataArray(ConstantMgr::Config()->treasureBoxFirstReward, first);
    // Sizes are asserted first because the loop indexes the chest's rewards by the length of the
    // expected list.
    ASSERT_EQ(chest->Rewards().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(chest->Rewards()[i].Value, first[i].Value);
        EXPECT_EQ(chest->Rewards()[i].Amount, first[i].Amount);
    }
    // The box was started a moment ago, and rounding up keeps the price at 60 even if a little of
    // the hour has passed.
    EXPECT_EQ(Coin(CoinType::gold), 1000.0 - 60.0) << "an hour's box at a gold a minute";
}

// Leaves a step by the back key instead of by its button: the highlight must go, but the step must
// stay open.
TEST_F(TreasureBoxWindowTest, ClosingTheWindowDuringItsStepTakesTheSpotlightAway)
{
    PlayerMgr::Instance().SetNotComplete(GuideType::ClickStartBoxBtn_402);
    UIOpenTreasureBoxWindow* window = Open(Hold(TreasureBoxType::Normal, -1.0));
    Run(0.2f);
    GuideCtrl* guide = GuideCtrl::Instance();
    // Makes sure that the spotlight was really on; otherwise the checks after the key press would
    // pass without proving anything.
    ASSERT_TRUE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Raised(window->_startBtn.Get()));
    EXPECT_FALSE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickStartBoxBtn_402)) << "shown again next time";
}

// A box that has not started shows its start button and hides the part with the gold button, so
// step 404 has nothing to point at even though it is pending.
TEST_F(TreasureBoxWindowTest, TheGoldStepIsNotShownAtAHiddenButton)
{
    PlayerMgr::Instance().SetNotComplete(GuideType::ClickGoldGainBoxBtn_404);
    Open(Hold(TreasureBoxType::Normal, -1.0));
    // Longer than the 0.2 seconds after which the other tests already see their step, so a wrongly
    // shown one would have appeared by now.
    Run(0.3f);
    GuideCtrl* guide = GuideCtrl::Instance();
    EXPECT_NE(guide->CurGuideType(), GuideType::ClickGoldGainBoxBtn_404) << "the box shows its start button";
}

} // namespace
