// The sign-in calendar over the real sign-in table: the preselected day, claims and their order, tip 181, grand days,
// weapon days owned and not, a close during a claim's animation, and days whose rewards give nothing.

#include "tests/screens/ProgressionScreensSupport.h"

#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UISignInWindow.h"
#include "screens/progression/shop/UISignInWindowItem.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace {

using namespace Tarnwood;

using screentest::Shown;

// Open puts the sign-in count and the claimed days into the player's data and then builds the
// calendar from them. Tests act through a day's button, which selects it, and the claim button,
// which claims the selected day. A claim is recorded in the player's data at once, while its
// reward window or weapon popup follows after the day's animation; so the tests check Claimed
// straight away and call Run before OnTop. A reward window left open stays on top of the page, so
// it is closed before the next claim is looked at.
class SignInWindowTest : public screentest::ScreenTest
{
protected:
    // The count is the last day reached, and the claimed days may have gaps below it. Both are set
    // before the window opens because the preselected day and the state of the cells come from
    // them.
    UISignInWindow* Open(int count, std::vector<int> claimed)
    {
        PlayerMgr::Instance().SetSignInTimes(count);
        PlayerMgr::Instance().SetHasGainedSignInDays(std::move(claimed));
        auto* window = UIController::Instance()->OpenWindow<UISignInWindow>(UIPrefabPath::UI_SignInWindow.str(),
                                                                            std::any(), false, true, false);
        Frame();
        return window;
    }

    // Null when no cell has that day. The tests use the result unchecked, so they ask for days
    // from 1 to 28.
    static UISignInWindowItem* Day(UISignInWindow* window, int day)
    {
        for (const auto& item : window->Items()) {
            if (item->Day() == day) {
                return item.Get();
            }
        }
        return nullptr;
    }

    // Reads the highlight drawn on the cells, not the window's SelectDay, so a highlight left
    // behind on an earlier day shows up as a second entry.
    static std::vector<int> SelectedDays(UISignInWindow* window)
    {
        std::vector<int> days;
        for (const auto& item : window->Items()) {
            if (Shown(item->_select.Get())) {
                days.push_back(item->Day());
            }
        }
        return days;
    }

    /// The window on top of the page (the reward window or the new-weapon popup), or null.
    template <class W> static W* OnTop()
    {
        // Null both for an empty page and for another kind of window on top, so a null here rules
        // out a W on top and nothing more.
        return dynamic_cast<W*>(UIController::Instance()->CurrentPage()->CurrentWindow());
    }

    // Asks the player's data, which holds the claim before the cell's animation is over.
    static bool Claimed(int day)
    {
        const auto& days = PlayerMgr::Instance().HasGainedSignInDays();
        return std::find(days.begin(), days.end(), day) != days.end();
    }
};

TEST_F(SignInWindowTest, OpeningPreselectsTheNextDayAndShowsItsClaimOrItsCountdown)
{
    struct Case
    {
        int count;
        std::vector<int> claimed;
        int selected;
        bool claim, countdown;
    };
    // With 1 and 3 claimed, day 3 is done and the selection goes on to day 4, which has a
    // countdown. With day 1 alone claimed, day 3 comes before the missed day 2. On day 28 the
    // selection stays within the calendar.
    const Case cases[] = {{3, {1, 3}, 4, false, true}, {3, {1}, 3, true, false}, {28, {}, 28, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        UISignInWindow* window = Open(c.count, c.claimed);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Items().size(), 28u);
        // Twenty-eight days and four grand days, one at the end of each week, make 32 children.
        EXPECT_EQ(window->_rewardsGo->ChildCount(), 32) << "a spacer after each grand day";
        EXPECT_EQ(window->SelectDay(), c.selected);
        // Compared as a whole list, so exactly one day may be highlighted.
        EXPECT_EQ(SelectedDays(window), std::vector<int>{c.selected});
        EXPECT_EQ(Shown(window->_claimBtn.Get()), c.claim);
        EXPECT_EQ(Shown(window->_group.Get()), c.countdown);
        if (c.countdown) {
            // The test clock stands at 10:00 UTC; day 4 opens at the next midnight.
            EXPECT_EQ(window->_timeText->Label()->GetText(), "14:00:00");
        }
        // The next case opens the same window type with other data, so this one is closed and
        // given time to go first.
        UIController::Instance()->CloseWindowByType<UISignInWindow>();
        Run(0.5f);
    }
}

TEST_F(SignInWindowTest, DaysShowTheirStateAndTheirReward)
{
    UISignInWindow* window = Open(3, {1});
    UISignInWindowItem* claimed = Day(window, 1);
    EXPECT_TRUE(Shown(claimed->_mask.Get()));
    EXPECT_TRUE(Shown(claimed->_finishIcon.Get()));
    // The animation on track 0 tells a cell's state: idle_S for a claimed small day, claim_S for
    // one that can be claimed, and done_S once its claim has begun.
    EXPECT_EQ(claimed->_anim->AnimationState().GetCurrent(0)->Animation().Name(), "idle_S");
    UISignInWindowItem* claimable = Day(window, 2);
    EXPECT_FALSE(Shown(claimable->_mask.Get()));
    EXPECT_EQ(claimable->_anim->AnimationState().GetCurrent(0)->Animation().Name(), "claim_S");
    EXPECT_EQ(claimable->_dayText->GetText(), "Day 2");
    EXPECT_EQ(claimable->_numText->GetText(), "3");
    UISignInWindowItem* weapon = Day(window, 5);
    // A weapon has no amount to show, so the star appears and the number stays hidden.
    EXPECT_TRUE(Shown(weapon->_starGo.Get()));
    EXPECT_FALSE(Shown(weapon->_numText.Get()));
    EXPECT_TRUE(Shown(Day(window, 4)->_pieceIcon.Get()));
    // The picture's 3 agrees with the three rewards that claiming day 7 gives in the grand day
    // test.
    EXPECT_EQ(Day(window, 7)->_numIcon->GetSprite()->Path(), "Textures/rewardIcon/chest/num_3");
    EXPECT_TRUE(Shown(window->_signInRedDotItem2.Get())) << "day 2 is not claimed";
    // The dot hangs under the cell it marks, so its parent tells which day it points at.
    EXPECT_EQ(window->_signInRedDotItem2->Parent(), claimable->GetTransform());
}

TEST_F(SignInWindowTest, AClaimShowsItsRewardAfterItsAnimationAndMovesTheSelectionOn)
{
    UISignInWindow* window = Open(3, {1});
    // No day is tapped first: the claim goes to day 3, which the opening preselected.
    window->_claimBtn->onClick.Invoke();
    EXPECT_TRUE(Claimed(3));
    EXPECT_EQ(window->SelectDay(), 4);
    EXPECT_FALSE(Shown(window->_claimBtn.Get()));
    EXPECT_EQ(OnTop<UIGainRewardWindow>(), nullptr) << "the reward waits for the day's animation";
    EXPECT_EQ(Day(window, 3)->_anim->AnimationState().GetCurrent(0)->Animation().Name(), "done_S");
    // One second is longer than the day's animation, after which the reward window opens.
    Run(1.0f);
    auto* rewards = OnTop<UIGainRewardWindow>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->Rewards().size(), 1u);
    EXPECT_EQ(rewards->Rewards()[0].Value, "2");
    EXPECT_EQ(rewards->Rewards()[0].Amount, "20");
    EXPECT_TRUE(Shown(Day(window, 3)->_finishIcon.Get()));
    rewards->OnClaimBtnClick();
    Run(0.5f);

    // A missed day stays claimable: tapping it selects it.
    Day(window, 2)->_getBtn->onClick.Invoke();
    EXPECT_EQ(window->SelectDay(), 2);
    EXPECT_TRUE(Shown(window->_claimBtn.Get()));
    window->_claimBtn->onClick.Invoke();
    EXPECT_TRUE(Claimed(2));
    // Day 4 has not opened yet, so the claim button goes with the move.
    EXPECT_EQ(window->SelectDay(), 4) << "the claimed day 3 is skipped";
    // Days 1, 2 and 3 are claimed by now, which leaves no open day for the dot to mark.
    EXPECT_FALSE(Shown(window->_signInRedDotItem2.Get()));
}

TEST_F(SignInWindowTest, ADragOverTheDaysScrollsTheCalendarWithoutSelectingOne)
{
    UISignInWindow* window = Open(3, {1});
    // Lets the opening finish, so that the starting position below is the resting one.
    Run(0.5f);
    auto* grid = window->_rewardsGo->GetGameObject()->GetRectTransform();
    const float before = grid->AnchoredPosition().y;
    // A finger down on day 6 (screen pixels from the bottom left), drawn up over the days.
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, 420, 1200);
    Frame();
    // Ten moves of 50 pixels with a frame after each take the finger from 1200 to 1700, as a drag
    // arrives over several frames and not in one leap.
    for (int step = 1; step <= 10; ++step) {
        engine::input::FeedTouch(0, engine::input::TouchEvent::Move, 420, 1200.0f + 50.0f * static_cast<float>(step));
        Frame();
    }
    engine::input::FeedTouch(0, engine::input::TouchEvent::Up, 420, 1700);
    Frame();
    // The finger travels 500 screen pixels while the grid is measured in its own units, so the
    // check asks for clearly more than a nudge and not for an exact distance.
    EXPECT_GT(grid->AnchoredPosition().y, before + 300.0f) << "the days scroll up";
    // Day 6 lies under the finger and can be selected by a tap, so day 3 still being selected
    // shows that the drag was not taken for one.
    EXPECT_EQ(window->SelectDay(), 3) << "a drag selects nothing";
}

TEST_F(SignInWindowTest, AClaimedOrComingDayShowsTip181)
{
    UISignInWindow* window = Open(3, {1});
    // GetReward is called on the cells directly because the claim button is hidden for such days.
    // Day 1 is refused as claimed and day 6 as still to come, with one tip each.
    Day(window, 1)->GetReward();
    Day(window, 6)->GetReward();
    EXPECT_EQ(screentest::ShownTips(), (std::vector<std::string>(2, "This reward can't be claimed now.")));
    EXPECT_FALSE(Claimed(6));
    // A coming day can still be selected; it shows its countdown in place of the claim button.
    Day(window, 6)->_getBtn->onClick.Invoke();
    EXPECT_FALSE(Shown(window->_claimBtn.Get()));
    // The third day has been reached, so day 4 opens in 14 hours, day 5 a day later and day 6 two
    // days later: 2d 14:00:00.
    EXPECT_EQ(window->_timeText->Label()->GetText(), "2d 14:00:00") << "day 6 opens three midnights from now";
}

TEST_F(SignInWindowTest, AGrandDayDrawsItsNumberOfChestRewards)
{
    // Days 7 and 14 are left out of the claimed list, so both grand days can be claimed in one
    // calendar.
    UISignInWindow* window = Open(14, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13});
    for (int day : {7, 14}) {
        SCOPED_TRACE(day);
        Day(window, day)->_getBtn->onClick.Invoke();
        EXPECT_EQ(Day(window, day)->_anim->AnimationState().GetCurrent(0)->Animation().Name(), "claim_B");
        // The light marks a grand day that can be claimed; it is gone again after the claim.
        EXPECT_TRUE(Shown(Day(window, day)->_lightAnimGo.Get()));
        window->_claimBtn->onClick.Invoke();
        Run(1.0f);
        auto* rewards = OnTop<UIGainRewardWindow>();
        ASSERT_NE(rewards, nullptr);
        EXPECT_EQ(rewards->Rewards().size(), day == 7 ? 3u : 5u);
        // Closed before the next round, where OnTop would otherwise find this window and count day
        // 7's rewards for day 14.
        rewards->OnClaimBtnClick();
        Run(0.5f);
        EXPECT_FALSE(Shown(Day(window, day)->_lightAnimGo.Get()));
    }
}

TEST_F(SignInWindowTest, AWeaponDayUnlocksANewWeaponAndCompensatesAnOwnedOne)
{
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    // The first half needs a weapon the player lacks; were it owned, the claim would lead to
    // compensation and no popup would come.
    ASSERT_FALSE(weapons.GetWeaponData(302)->IsUnlocked);
    // With 18 sign-ins and nothing claimed, both weapon days, 5 and 18, are open.
    UISignInWindow* window = Open(18, {});
    Day(window, 5)->_getBtn->onClick.Invoke();
    window->_claimBtn->onClick.Invoke();
    Run(1.0f);
    EXPECT_TRUE(weapons.GetWeaponData(302)->IsUnlocked);
    auto* popup = OnTop<UIWeaponGetPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurId(), 302);
    popup->OnCloseBtnClick();
    Run(0.5f);

    // Weapon 105 is unlocked while the calendar is already open, so what counts is whether it is
    // owned at the claim and not at the opening.
    weapons.UnlockWeapon(105, WeaponUnlockWay::Other);
    Day(window, 18)->_getBtn->onClick.Invoke();
    window->_claimBtn->onClick.Invoke();
    Run(1.0f);
    auto* rewards = OnTop<UIGainRewardWindow>();
    ASSERT_NE(rewards, nullptr) << "an owned weapon turns into its compensation";
    ASSERT_EQ(rewards->Rewards().size(), 2u);
    EXPECT_EQ(rewards->Rewards()[0].Type, RewardTypeEnum::WeaponPiece);
    EXPECT_EQ(rewards->Rewards()[0].Value, "105");
}

TEST_F(SignInWindowTest, ClosingDuringTheAnimationShowsTheRewardAtOnce)
{
    UISignInWindow* window = Open(3, {1});
    window->_claimBtn->onClick.Invoke();
    // Long enough for the animation to start and too short for it to end, so the reward is still
    // waiting when the window closes.
    Run(0.1f);
    window->OnCloseBtnClick();
    auto* rewards = OnTop<UIGainRewardWindow>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->Rewards().size(), 1u);
    EXPECT_EQ(rewards->Rewards()[0].Amount, "20");
    // The close has handed the reward over, so nothing is left for the animation's end to show.
    EXPECT_FALSE(Day(window, 3)->IsRewardPending());
    Run(1.0f);
    // Past the time the animation would have ended, the same window is still on top; a second
    // showing would have put a new one there.
    EXPECT_EQ(OnTop<UIGainRewardWindow>(), rewards) << "shown once";

    // A calendar destroyed during the animation grants through the reward window it opens as it goes.
    rewards->OnClaimBtnClick();
    Run(0.5f);
    window = Open(3, {1, 3});
    Day(window, 2)->_getBtn->onClick.Invoke();
    window->_claimBtn->onClick.Invoke();
    // Read after the claim and before the calendar is destroyed: the reward is not credited yet,
    // so day 2's three grenades count from here.
    const Foundation::Long2 grenades = PlayerMgr::Instance().Grenade();
    page_->ClearAllWindows();
    Run(0.5f);
    EXPECT_TRUE(PlayerMgr::Instance().Grenade() == grenades + Foundation::Long2(3));
}

TEST_F(SignInWindowTest, DaysWhoseRewardsGiveNothingAreLoggedAndStayRecorded)
{
    // A count of 99 makes the made-up days 96 to 98 count as reached; with a smaller one GetReward
    // would refuse them with the tip.
    UISignInWindow* window = Open(99, {});
    UISignInWindowItem* item = Day(window, 1);
    struct Case
    {
        const char* what;
        SignInConfig row;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown weapon", {97, "{type=4:value=999:amount=1}", false, 0}, "which the weapon collection does not know"},
        {"empty chest", {98, "", true, 0}, "which gives nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the message found belongs to this row.
        log_->Clear();
        // Gives the existing day 1 cell another row, so the odd rewards need no entry in the
        // sign-in table.
        item->InitData(std::make_shared<SignInConfig>(c.row));
        item->GetReward();
        Run(1.0f);
        // The claim is recorded before it turns out that the reward gives nothing, and it is not
        // taken back.
        EXPECT_TRUE(Claimed(c.row.day));
        EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, c.logged));
        EXPECT_EQ(OnTop<UIGainRewardWindow>(), nullptr);
    }
    // This row is shown and not claimed: the cell has to cope with an empty reward string when it
    // is filled.
    item->InitData(std::make_shared<SignInConfig>(SignInConfig{96, "", false, 0}));
    EXPECT_FALSE(Shown(item->_numText.Get())) << "a reward string that gives nothing shows an empty day";
    EXPECT_FALSE(item->_icon->Enabled());
}

} // namespace
