// The lucky wheel over the real wheel table with the seeded generator: a series of six spins, the end angle, the
// texts and buttons by spins made, the bonus after every third spin, taps during a spin, a broken table, and a spin
// cut short by the window's end.

#include "tests/screens/ScreenTestSupport.h"

#include "core/numbers/Long2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TrunConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UITrunItem.h"
#include "screens/progression/shop/UITrunWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Tarnwood;

// A null component counts as not shown. The whole chain of parents counts, so a button that is
// active itself but sits in a hidden panel is not shown.
bool Shown(const engine::Component* c)
{
    return c != nullptr && c->GetGameObject()->ActiveInHierarchy();
}

// Fixture for the wheel window and the three pieces of player state behind it: spins made,
// progress to the bonus, and slots already won. Tests set these before opening the window when
// they need a later point of the day, and Spin plays a full turn up to the claimed reward.
class TrunWindowTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayerMgr& player = PlayerMgr::Instance();
        // The three values are separate, so all are reset: the spin count picks the button and the
        // text, the bonus count drives the bar, and the slot list holds what has been won in this
        // series.
        player.SetWatchAdsCount_Trun(0);
        player.SetGainRewardCount_Trun(0);
        player.SetGainRewardIndexs_Trun({});
    }

    UITrunWindow* Open()
    {
        return UIController::Instance()->OpenWindow<UITrunWindow>(UIPrefabPath::UI_TrunWindow.str(), std::any(), false,
                                                                  true, false);
    }

    /// The reward window on top, or null.
    static UIGainRewardWindow* Rewards()
    {
        // Null also when another type of window is on top, so callers can use it both to find the
        // reward and to prove that there is none. A current page must exist, as it is not checked.
        return dynamic_cast<UIGainRewardWindow*>(UIController::Instance()->CurrentPage()->CurrentWindow());
    }

    /// Presses the spin button that shows, lets the wheel stop and claims the reward; answers the slot drawn.
    int Spin(UITrunWindow* wheel)
    {
        // The free button comes first; when it is hidden, the advert button is taken. With neither
        // in view, the check below reports it.
        MyButton* button = Shown(wheel->_freeBtn.Get()) ? wheel->_freeBtn.Get() : wheel->_adsBtn.Get();
        EXPECT_TRUE(Shown(button)) << "a spin button shows";
        button->onClick.Invoke();
        EXPECT_TRUE(wheel->IsRun());
        // The spin's own duration plus a margin of 0.2 seconds, so that the stop and the reward
        // fall within this run.
        Run(wheel->_duration + 0.2f);
        EXPECT_FALSE(wheel->IsRun());
        if (UIGainRewardWindow* rewards = Rewards()) {
            rewards->OnClaimBtnClick();
        }
        // Gives the reward window time to go, so that the next call finds the wheel on top.
        Run(0.5f);
        // The slot is still readable after the wheel has stopped, until a later spin draws
        // another.
        return wheel->WeightId();
    }

    static int WatchedAdverts() { return PlayerMgr::Instance().GetPlayer()->watchAds_daily; }
    // Counts the analytics events for the wheel, which are not the same as adverts watched: six
    // spins send six events, though the first of them shows no advert.
    int WheelEvents() const
    {
        return static_cast<int>(
            std::count(analytics_->events.begin(), analytics_->events.end(), "kp_ad_show ad_pos=Wheel"));
    }
};

// Six spins use up the six slots, so whatever order the generator draws them in, the sorted result
// is known.
TEST_F(TrunWindowTest, SixSpinsFromAnEmptySeriesWinEachSlotOnceAndStopAtItsAngle)
{
    UITrunWindow* wheel = Open();
    ASSERT_NE(wheel, nullptr);
    Frame();
    std::vector<int> slots;
    for (int spin = 0; spin < 6; ++spin) {
        SCOPED_TRACE(spin);
        const int slot = Spin(wheel);
        slots.push_back(slot);
        // The full turns drop out with fmod and leave the resting angle, which is all that can be
        // compared with the wheel.
        const float expected = std::fmod(UITrunWindow::SpinAngle(slot, wheel->_cyclesNum), 360.0f);
        // The remainder folds the difference into -180 to 180, so 359.99 and 0.01 degrees count as
        // 0.02 apart and not as almost a full turn.
        EXPECT_NEAR(std::remainder(wheel->TrunAngle() - expected, 360.0f), 0.0f, 0.05f);
        // The sixth spin completes the series and empties the list of won slots, so the last slot
        // can no longer be found there.
        if (spin < 5) {
            EXPECT_TRUE(PlayerMgr::Instance().IsHaveTrunIndex(slot));
            engine::Transform* mask = wheel->_items[static_cast<size_t>(slot)]->GetTransform()->Find("mask");
            EXPECT_TRUE(mask->GetGameObject()->ActiveInHierarchy()) << "a won slot is dimmed";
        }
    }
    // Sorts a copy and compares it with all six indexes: a slot drawn twice would mean that
    // another is missing.
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "each slot once";
    EXPECT_EQ(PlayerMgr::Instance().WatchAdsCount_Trun(), 6);
    EXPECT_TRUE(PlayerMgr::Instance().GainRewardIndexs_Trun().empty()) << "the series starts over";
    EXPECT_EQ(WheelEvents(), 6);
    EXPECT_EQ(WatchedAdverts(), 5) << "the first spin of the day is free";

    // Slot 2 after ten turns stops at 300 degrees.
    EXPECT_FLOAT_EQ(std::fmod(UITrunWindow::SpinAngle(2, 10), 360.0f), 300.0f);
}

// Sets the day's count directly instead of spinning, which reaches the three states quickly: free,
// advert, and none left.
TEST_F(TrunWindowTest, TheTextAndTheSpinButtonsFollowTheSpinsMadeToday)
{
    struct Case
    {
        int spins;
        bool free, ads;
        const char* text;
    };
    // Spins left are 6 minus the spins made. The colour in the text changes once nothing is left,
    // and then neither button shows.
    const Case cases[] = {{0, true, false, "Spins left:<color=#83FF66>6</color>/6"},
                          {3, false, true, "Spins left:<color=#83FF66>3</color>/6"},
                          {6, false, false, "Spins left:<color=#FF2222>0</color>/6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        // Set before the window opens, since the window has to pick its text and buttons from it.
        PlayerMgr::Instance().SetWatchAdsCount_Trun(c.spins);
        UITrunWindow* wheel = Open();
        Frame();
        EXPECT_EQ(Shown(wheel->_freeBtn.Get()), c.free);
        EXPECT_EQ(Shown(wheel->_adsBtn.Get()), c.ads);
        EXPECT_EQ(wheel->_rewardDescText->GetText(), c.text);
        UIController::Instance()->CloseWindowByType<UITrunWindow>();
        Run(0.5f);
    }
}

// Starts one spin short of the bonus, so that a single turn crosses the limit.
TEST_F(TrunWindowTest, TheThirdSpinMakesTheBonusClaimableAndClaimingEmptiesTheBar)
{
    PlayerMgr::Instance().SetWatchAdsCount_Trun(2);
    PlayerMgr::Instance().SetGainRewardCount_Trun(2);
    UITrunWindow* wheel = Open();
    Frame();
    EXPECT_FALSE(wheel->_lastRewardBtn_redDot->ActiveInHierarchy());
    // A press with the count at 2 must do nothing, which shows that the button itself checks the
    // count and does not rely on the hidden red dot.
    wheel->_lastRewardBtn->onClick.Invoke();
    EXPECT_EQ(Rewards(), nullptr) << "no bonus before the third spin";
    EXPECT_EQ(wheel->_rewardText->GetText(), "x20");

    Spin(wheel);
    EXPECT_EQ(PlayerMgr::Instance().GainRewardCount_Trun(), 3);
    EXPECT_TRUE(wheel->_lastRewardBtn_redDot->ActiveInHierarchy());
    // The bar's value is not the count: with three spins made it stands at 2, and after the claim
    // at 0.
    EXPECT_FLOAT_EQ(wheel->_countSlider->Value(), 2.0f);
    for (const auto& mark : wheel->_finishGos) {
        EXPECT_TRUE(mark->ActiveInHierarchy());
    }

    // The gold is noted before the bonus is pressed and compared after the claim in the reward
    // window.
    const Foundation::Long2 gold = PlayerMgr::Instance().Gold();
    wheel->_lastRewardBtn->onClick.Invoke();
    UIGainRewardWindow* rewards = Rewards();
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->Rewards().size(), 1u);
    EXPECT_EQ(rewards->Rewards()[0].Amount, "20");
    // Count, dot, bar and marks fall back as soon as the bonus is pressed, before the reward
    // window is claimed, so a second press cannot take the bonus again.
    EXPECT_EQ(PlayerMgr::Instance().GainRewardCount_Trun(), 0);
    EXPECT_FALSE(wheel->_lastRewardBtn_redDot->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(wheel->_countSlider->Value(), 0.0f);
    for (const auto& mark : wheel->_finishGos) {
        EXPECT_FALSE(mark->ActiveInHierarchy());
    }
    rewards->OnClaimBtnClick();
    EXPECT_TRUE(PlayerMgr::Instance().Gold() > gold);
}

// Begins at one spin made, so that the advert button is the one in use and a repeated advert would
// show in the counts.
TEST_F(TrunWindowTest, TapsDuringASpinChangeNothing)
{
    PlayerMgr::Instance().SetWatchAdsCount_Trun(1);
    UITrunWindow* wheel = Open();
    Frame();
    wheel->_adsBtn->onClick.Invoke();
    ASSERT_TRUE(wheel->IsRun());
    // The slot is drawn when the spin starts, not when it stops, so it can be noted here and must
    // still be the same after the taps.
    const int slot = wheel->WeightId();
    EXPECT_FALSE(wheel->_adsBtn->Interactable());
    EXPECT_FALSE(wheel->_backBtn->Interactable());
    Run(0.5f);
    // Calls the handlers directly, past the disabled buttons, so the refusal has to come from the
    // handlers themselves.
    wheel->OnAdsBtnClick();
    wheel->OnFreeBtnClick();
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_EQ(wheel->WeightId(), slot);
    EXPECT_EQ(WheelEvents(), 1);
    EXPECT_EQ(WatchedAdverts(), 1);
    EXPECT_TRUE(wheel->GetGameObject()->ActiveInHierarchy()) << "the back key waits for the wheel to stop";
    // Half a second has already passed, so one more full duration carries the spin beyond its end.
    Run(wheel->_duration);
    EXPECT_FALSE(wheel->IsRun());
    // From 1 to 2: the taps during the spin did not count as spins.
    EXPECT_EQ(PlayerMgr::Instance().WatchAdsCount_Trun(), 2);
    EXPECT_TRUE(wheel->_adsBtn->Interactable());
}

// Covers two edges of the draw: no unwon slot with weight, where it falls back to all slots, and
// no weight at all, where the spin must not start.
TEST_F(TrunWindowTest, ASeriesWithOnlyWonSlotsOfWeightLeftDrawsAmongAllAndATableWithoutWeightDoesNothing)
{
    UITrunWindow* wheel = Open();
    Frame();
    // Ids start at 1 and slots at 0, so the row with id 1 is slot 0. The rewards are the same,
    // since only the weights matter here.
    auto row = [](int id, int weight) {
        auto r = std::make_shared<TrunConfig>();
        r->id = id;
        r->reward = "{type=1:value=1:amount=10}";
        r->weight = weight;
        return std::shared_ptr<const TrunConfig>(r);
    };
    // Slot 0 can never be drawn; slots 1 to 5 are won already.
    wheel->SetConfigs({row(1, 0), row(2, 5), row(3, 5), row(4, 5), row(5, 5), row(6, 5)});
    PlayerMgr::Instance().SetGainRewardIndexs_Trun({1, 2, 3, 4, 5});
    // Twenty draws, because a single one could miss slot 0 by luck. Being unwon must not make up
    // for its weight of 0.
    for (int i = 0; i < 20; ++i) {
        const int slot = wheel->RandomWightId();
        EXPECT_GE(slot, 1);
        EXPECT_LE(slot, 5);
    }

    wheel->SetConfigs({row(1, 0), row(2, 0), row(3, 0), row(4, 0), row(5, 0), row(6, 0)});
    // Emptied so that the error looked for below comes from these two attempts.
    log_->Clear();
    wheel->_freeBtn->onClick.Invoke();
    // Moves on to the advert state, so that both handlers are tried with the weightless table.
    PlayerMgr::Instance().SetWatchAdsCount_Trun(1);
    wheel->OnAdsBtnClick();
    EXPECT_FALSE(wheel->IsRun());
    EXPECT_EQ(WheelEvents(), 0);
    EXPECT_EQ(WatchedAdverts(), 0) << "no advert is shown for a wheel that cannot turn";
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no slot with a positive weight"));
}

// The prize must not depend on the window living to the end of the animation, nor on a claim in
// the reward window.
TEST_F(TrunWindowTest, AWindowThatGoesDuringASpinStillGrantsTheSlot)
{
    UITrunWindow* wheel = Open();
    Frame();
    const Foundation::Long2 before = PlayerMgr::Instance().Money();
    // All six slots hold the table's first row, so the prize is the same whichever slot is drawn
    // and the sum at the end can be exact.
    wheel->SetConfigs({TrunConfigMgr::Instance().ConfigList()[0], TrunConfigMgr::Instance().ConfigList()[0],
                       TrunConfigMgr::Instance().ConfigList()[0], TrunConfigMgr::Instance().ConfigList()[0],
                       TrunConfigMgr::Instance().ConfigList()[0], TrunConfigMgr::Instance().ConfigList()[0]});
    wheel->_freeBtn->onClick.Invoke();
    ASSERT_TRUE(wheel->IsRun());
    // Read now, because the window must not be used once it has been destroyed.
    const int slot = wheel->WeightId();
    Run(0.5f);
    engine::Object::Destroy(wheel->GetGameObject());
    Frame();
    EXPECT_TRUE(PlayerMgr::Instance().IsHaveTrunIndex(slot));
    // The spin is counted once and its 500 money is paid without a reward window, in the frame
    // that takes the wheel away.
    EXPECT_EQ(PlayerMgr::Instance().WatchAdsCount_Trun(), 1);
    EXPECT_TRUE(PlayerMgr::Instance().Money() == before + Foundation::Long2(500));
}

} // namespace
