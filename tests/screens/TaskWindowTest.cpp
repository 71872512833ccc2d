// The task window: its tab sound, the sizes of both lists (the daily cell outside the list, two achievements a row),
// the daily claim and the doubled claim, the achievement claim moving on along its chain, and the military header
// at, between and past the ranks' thresholds.

#include "tests/screens/TaskScreensSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/tasks/UITaskWindow.h"
#include "screens/progression/tasks/UITaskWindowItem_Ach.h"
#include "screens/progression/tasks/UITaskWindowItem_Daily.h"
#include "ui/constants/UIPrefabPath.h"

#include <cmath>
#include <limits>

namespace {

using namespace Tarnwood;

// Compares the lists position by position, so order counts: A, B, A, B differs from A, A, B, B,
// which the doubled claim relies on. The sizes are compared first, which keeps the index inside
// both lists.
bool SameRewards(const std::vector<RewardConfigData>& a, const std::vector<RewardConfigData>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Type != b[i].Type || a[i].Value != b[i].Value || a[i].Amount != b[i].Amount) {
            return false;
        }
    }
    return true;
}

class TaskWindowTest : public screentest::TaskScreensTest
{
protected:
    UITaskWindow* OpenTasks() { return Open<UITaskWindow>(UIPrefabPath::UI_TaskWindow.str()); }
    /// Makes daily task `index` finished (its count at the goal) and unclaimed.
    static std::shared_ptr<DailyTaskData> FinishDaily(size_t index)
    {
        // The pointer refers to the player's own task, so a test can watch the claim change it. An
        // index past the end throws instead of reading outside the list.
        auto task = PlayerMgr::Instance().DailyTaskList().at(index);
        task->curNum = QuestConfigTaskMgr::Instance().GetDailyConfigById(task->taskConfigId)->questNum;
        task->isFinish = true;
        // Finished and unclaimed together make the task claimable, whatever state the set-up left
        // it in.
        task->isReward = false;
        return task;
    }
    // Finds the cell by the identity of its task, not by position, as the list sorts its entries.
    // Returns null when no shown cell of the scrolling list holds the task, which includes the
    // last daily task, kept in the cell outside the list.
    static UITaskWindowItem_Daily* DailyCellOf(UITaskWindow* window, const std::shared_ptr<DailyTaskData>& task)
    {
        for (auto* cell : Cells<UITaskWindowItem_Daily>(window->_scrollRectExDaily.Get())) {
            if (cell->Data() == task) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(TaskWindowTest, OpensOnTheDailyTabSilentlyAndEverySwitchAfterSounds)
{
    const std::string tab = GameAudio::tab.str();
    UITaskWindow* window = OpenTasks();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->_dailyToggle->IsOn());
    EXPECT_EQ(Playing(tab), 0);
    // Setting the toggle from code takes the same path as a switch by the player: the sound plays
    // and the lists change places.
    window->_achToggle->SetIsOn(true);
    EXPECT_EQ(Playing(tab), 1);
    EXPECT_TRUE(window->_scrollRectExAch->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(window->_scrollRectExDaily->GetGameObject()->ActiveSelf());
    window->_dailyToggle->SetIsOn(true);
    EXPECT_EQ(Playing(tab), 2);

    // Closed on the achievement tab and opened again: the daily tab, silently.
    window->_achToggle->SetIsOn(true);
    // Taken after the switch to the achievement tab, so that switch is already counted and only
    // the closing and reopening could still change the number.
    const int before = Playing(tab);
    window->OnCloseBtnClick();
    Frame();
    window = OpenTasks();
    EXPECT_TRUE(window->_dailyToggle->IsOn());
    EXPECT_FALSE(window->_achToggle->IsOn());
    EXPECT_TRUE(window->_scrollRectExDaily->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Playing(tab), before);
}

TEST_F(TaskWindowTest, TheListsSizeByTheirOwnTemplatesAndTheLastDailyTaskStandsOutside)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // A copy of the full list, because each case below replaces the player's list with a shorter
    // one cut from the front of this one.
    auto achievements = player.AchievementTaskList();
    ASSERT_GE(achievements.size(), 5u);
    struct Case
    {
        size_t achievements;
        int rows;
        bool lastRowFull;
    };
    // A row holds two achievements, so the rows are half the count rounded up: 5 gives 3, 4 gives
    // 2 and 1 gives 1. An odd count leaves the second place of the last row hidden.
    for (const Case& c : {Case{5, 3, false}, Case{4, 2, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.achievements);
        player.SetAchievementTaskList(std::vector<std::shared_ptr<AchievementTaskData>>(
            achievements.begin(), achievements.begin() + c.achievements));
        UITaskWindow* window = OpenTasks();
        window->_achToggle->SetIsOn(true);
        ScrollRectEx* list = window->_scrollRectExAch.Get();
        // The list counts rows here, not achievements.
        EXPECT_EQ(list->MaxCount(), c.rows);
        const auto rows = Cells<UITaskWindowAllItem_Ach>(list);
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
        const auto& last = rows.back()->_items;
        EXPECT_TRUE(last[0]->GetGameObject()->ActiveSelf());
        EXPECT_EQ(last[1]->GetGameObject()->ActiveSelf(), c.lastRowFull);
        window->OnCloseBtnClick();
        Frame();
    }

    const auto& daily = player.DailyTaskList();
    UITaskWindow* window = OpenTasks();
    // The last task goes to the separate cell, so with six daily tasks the list would hold five.
    EXPECT_EQ(window->_scrollRectExDaily->MaxCount(), static_cast<int>(daily.size()) - 1);
    EXPECT_EQ(window->_allTaskItem->Data(), daily.back());
    EXPECT_EQ(window->_allTaskItem->_iconBg->GetSprite()->Name(), "iconBg_1");

    // Without a daily task the list and the cell outside it hide.
    window->OnCloseBtnClick();
    Frame();
    player.SetDailyTaskList({});
    window = OpenTasks();
    EXPECT_FALSE(window->_scrollRectExDaily->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(window->_allTaskItem->GetGameObject()->ActiveSelf());
}

TEST_F(TaskWindowTest, ADailyClaimShowsItsRewardsMarksItClaimedAndResorts)
{
    // The task is finished before the window opens, so the cell is filled with the claim buttons
    // in place of the go-to button.
    const auto task = FinishDaily(0);
    UITaskWindow* window = OpenTasks();
    UITaskWindowItem_Daily* cell = DailyCellOf(window, task);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->_gainBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(cell->_doubleBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cell->_gotoBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(cell->_anim->GetGameObject()->ActiveSelf());
    // Copied before the press, because the claim re-sorts the list and the cell may then show
    // another task with other rewards.
    const std::vector<RewardConfigData> rewards = cell->Rewards();
    ASSERT_FALSE(rewards.empty());

    Press(cell->_gainBtn.Get());
    // The plain claim opens the reward window at once, with no time run in between, unlike the
    // doubled claim.
    auto* rewardWindow = OpenWindowOf<UIGainRewardWindow>();
    ASSERT_NE(rewardWindow, nullptr);
    EXPECT_TRUE(SameRewards(rewardWindow->Rewards(), rewards));
    EXPECT_TRUE(task->isReward);
    EXPECT_EQ(Raised("Event_Task_Daily_GainReward"), 1);
    // Claimed tasks sort after the unclaimed ones; the tick shows where the task is shown now.
    const auto& daily = PlayerMgr::Instance().DailyTaskList();
    EXPECT_NE(daily.front(), task);
    // The cells are gathered afresh, since after the re-sort the claimed task may stand in a
    // different cell from the one pressed.
    for (auto* shown : Cells<UITaskWindowItem_Daily>(window->_scrollRectExDaily.Get())) {
        if (shown->Data() == task) {
            EXPECT_TRUE(shown->_gouImg->ActiveSelf());
            EXPECT_FALSE(shown->_gainBtn->GetGameObject()->ActiveSelf());
        }
    }
}

TEST_F(TaskWindowTest, TheDoubledClaimListsEveryRewardTwiceInOrderAfterItsEffect)
{
    const auto task = FinishDaily(0);
    UITaskWindow* window = OpenTasks();
    UITaskWindowItem_Daily* cell = DailyCellOf(window, task);
    ASSERT_NE(cell, nullptr);
    const std::vector<RewardConfigData> rewards = cell->Rewards();
    Press(cell->_doubleBtn.Get());
    EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr) << "the window waits for the claim effect";
    // The task stays unclaimed while the effect plays; both the reward window and the claimed mark
    // come only after the time run below.
    EXPECT_FALSE(task->isReward);
    Run(2.0f);
    auto* rewardWindow = OpenWindowOf<UIGainRewardWindow>();
    ASSERT_NE(rewardWindow, nullptr);
    // The whole list is appended to itself, so rewards A, B are expected as A, B, A, B and not as
    // pairs of equals.
    std::vector<RewardConfigData> twice = rewards;
    twice.insert(twice.end(), rewards.begin(), rewards.end());
    EXPECT_TRUE(SameRewards(rewardWindow->Rewards(), twice));
    EXPECT_TRUE(task->isReward);
    // Doubling changes the rewards but remains a single claim, so the event comes once.
    EXPECT_EQ(Raised("Event_Task_Daily_GainReward"), 1);
    // The recorded entry is matched as a whole text, so an ad shown under another position name
    // would not count.
    EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(), "kp_ad_show ad_pos=taskdoublereward"),
              analytics_->events.end());
}

TEST_F(TaskWindowTest, AnAchievementClaimMovesOnToTheNextStepAlreadyFinishedByTheKeptCount)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    std::shared_ptr<AchievementTaskData> task;
    std::shared_ptr<const AchievementQuestConfig> next;
    for (const auto& t : player.AchievementTaskList()) {
        // The lookup gives null at the end of a chain. The loop stops at the first achievement
        // that has a following step, which leaves task and next belonging together.
        next = quests.GetRefthAchConfig(quests.GetAchConfigById(t->taskConfigId));
        if (next != nullptr) {
            task = t;
            break;
        }
    }
    ASSERT_NE(task, nullptr) << "an achievement with a next step";
    // The number is kept apart because the claim changes the id inside this same task object.
    const int firstId = task->taskConfigId;
    // The count is set to the goal of the next step, not of the current one. With goals of 10 and
    // 20 it would be 20, so after the claim the kept count already meets the new goal.
    task->curNum = next->questNum;
    task->isFinish = true;
    // With a single achievement in the list, its cell is surely the first one of the first row.
    player.SetAchievementTaskList({task});

    UITaskWindow* window = OpenTasks();
    window->_achToggle->SetIsOn(true);
    UITaskWindowItem_Ach* cell = Cells<UITaskWindowAllItem_Ach>(window->_scrollRectExAch.Get()).at(0)->_items[0].Get();
    ASSERT_EQ(cell->Data(), task);
    // Copied before the claim, as the cell shows the next step afterwards and its rewards may be
    // others.
    const std::vector<RewardConfigData> rewards = cell->Rewards();
    Press(cell->_gainBtn.Get());
    EXPECT_EQ(task->taskConfigId, firstId) << "the claim waits for its effect";
    Run(2.0f);
    auto* rewardWindow = OpenWindowOf<UIGainRewardWindow>();
    ASSERT_NE(rewardWindow, nullptr);
    EXPECT_TRUE(SameRewards(rewardWindow->Rewards(), rewards));
    // The claim does not add a task: the same object takes the next step's id, is finished by its
    // kept count and is open to another claim.
    EXPECT_EQ(task->taskConfigId, next->id);
    EXPECT_TRUE(task->isFinish);
    EXPECT_FALSE(task->isReward);
    EXPECT_EQ(Raised("Event_Task_Ach_GainReward"), 1);
    // The list shows the next step at once, claimable again.
    EXPECT_EQ(cell->Data()->taskConfigId, next->id);
    EXPECT_TRUE(cell->_gainBtn->GetGameObject()->ActiveSelf());
}

TEST_F(TaskWindowTest, TheMilitaryHeaderAtBetweenAndPastTheThresholds)
{
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    const auto second = ranks.GetMilitaryConfigByLv(2);
    const auto third = ranks.GetMilitaryConfigByLv(3);
    const auto last = ranks.Configs().back();
    const auto top = ranks.GetMilitaryConfigByLv(ranks.ConfigMaxLv());
    struct Case
    {
        int points;
        int lv;
        float fill;
        std::string progress;
    };
    // The label sets the total points against the next threshold, while the bar measures only the
    // stretch since the current rank's threshold. With thresholds 100 and 300 the half is 200,
    // giving the label 200/300 and a bar of 100/200 = 0.5. The division drops a remainder, so the
    // expected fill is worked out from the rounded value.
    const int half = (second->expNum + third->expNum) / 2;
    // Exactly at the second threshold the rank is already 2 and the bar starts again from zero.
    // Past the last threshold the bar stays full, while the label still shows the real points
    // against that last threshold.
    const Case cases[] = {
        {0, 1, 0.0f, "0/" + std::to_string(second->expNum)},
        {second->expNum, 2, 0.0f, std::to_string(second->expNum) + "/" + std::to_string(third->expNum)},
        {half, 2, static_cast<float>(half - second->expNum) / static_cast<float>(third->expNum - second->expNum),
         std::to_string(half) + "/" + std::to_string(third->expNum)},
        {last->expNum + 5000, top->lv, 1.0f, std::to_string(last->expNum + 5000) + "/" + std::to_string(last->expNum)},
    };
    UITaskWindow* window = OpenTasks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetMilitary(c.points);
        // One window stays open through all the cases, so its header is refilled by hand after
        // each change of points.
        window->InitInfo();
        EXPECT_EQ(window->_militaryText->GetText(), "Rank " + std::to_string(c.lv));
        EXPECT_NEAR(Bar(window->_progressSlider.Get()), c.fill, 1e-4);
        EXPECT_EQ(window->_progressText->GetText(), c.progress);
        EXPECT_EQ(window->_militaryIcon->GetSprite()->Name(), "military_" + std::to_string(c.lv));
    }
}

TEST(ScreenNumbers, BarsStayWithinZeroToOneAndWholePointsSaturate)
{
    struct Case
    {
        double value, from, to;
        float fill;
    };
    // The first two cases have an empty range, where a plain division would be by zero: a value
    // that reaches the bound gives a full bar and one below it an empty bar. In the range 0 to 20,
    // 10 gives 0.5, while 30 and -3 are held at 1 and 0.
    for (const Case& c : {Case{5, 5, 5, 1.0f}, Case{4, 5, 5, 0.0f}, Case{10, 0, 20, 0.5f}, Case{30, 0, 20, 1.0f},
                          Case{-3, 0, 20, 0.0f}}) {
        EXPECT_FLOAT_EQ(ScreenNumbers::Between(c.value, c.from, c.to), c.fill)
            << c.value << " " << c.from << " " << c.to;
    }
    // A direct cast of a double that does not fit an int is undefined in C++, so values too large
    // or too small must stop at the limits and a NaN must become 0. Fractions are cut off, not
    // rounded: 41.9 gives 41.
    EXPECT_EQ(ScreenNumbers::Whole(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(ScreenNumbers::Whole(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(ScreenNumbers::Whole(std::nan("")), 0);
    EXPECT_EQ(ScreenNumbers::Whole(41.9), 41);
    EXPECT_EQ(ScreenNumbers::ParseWhole("no number"), 0);
}

TEST_F(TaskWindowTest, EscapeClosesItOnceAndTheGoToButtonReturnsToThePage)
{
    UITaskWindow* window = OpenTasks();
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_EQ(OpenWindowOf<UITaskWindow>(), nullptr);

    window = OpenTasks();
    // The second opening must clear the closed mark left by the first one.
    ASSERT_FALSE(window->IsCloseWin());
    auto* cell = Cells<UITaskWindowItem_Daily>(window->_scrollRectExDaily.Get()).at(0);
    // A cell may show its claim buttons instead, so the button is pressed only where it is
    // visible.
    if (cell->_gotoBtn->GetGameObject()->ActiveSelf()) {
        Press(cell->_gotoBtn.Get());
        EXPECT_EQ(OpenWindowOf<UITaskWindow>(), nullptr);
    }
}

} // namespace
