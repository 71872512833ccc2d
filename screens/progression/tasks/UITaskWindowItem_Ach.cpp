/*
 * Fills achievement rows and pays out claims. A row turns its index into task indexes for its
 * cells; each cell finds its task in the player's list, then the matching table row, and hides
 * itself when either is absent. A claim runs from the button through an effect to a callback,
 * which flags the task, shows the rewards, tells PlayerMgr and raises the event. Cell and player
 * list share the task object, so the flag set here is what the next fill reads.
 */
#include "screens/progression/tasks/UITaskWindowItem_Ach.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/TexturePath.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <stdexcept>

namespace Tarnwood {

namespace {

const auto kCellRegistration =
    engine::RegisterComponent<UITaskWindowItem_Ach, engine::Behaviour>("Tarnwood.UITaskWindowItem_Ach");
const auto kRowRegistration =
    engine::RegisterComponent<UITaskWindowAllItem_Ach, ScrollRectItem>("Tarnwood.UITaskWindowAllItem_Ach");

// Puts the goal into the description: "Win {0} battles" with 5 gives "Win 5 battles". A malformed
// format falls back to the raw text, so one bad language entry cannot abort the fill halfway.
std::string Describe(int formatId, int questNum)
{
    const std::string format = TaskScreens::Text(formatId);
    try {
        return engine::Format(format, questNum);
    } catch (const std::exception& e) {
        engine::Log::Error("Language text " + std::to_string(formatId) + " is not a valid format: " + e.what());
        return format;
    }
}

} // namespace

void UITaskWindowItem_Ach::Awake()
{
    TaskScreens::Bind(_gainBtn, this, &UITaskWindowItem_Ach::OnGainBtnClick);
}

void UITaskWindowItem_Ach::InitData(int index)
{
    const auto& tasks = PlayerMgr::Instance().AchievementTaskList();
    // With five tasks, index 4 is the last and 5 gives null.
    _data = index >= 0 && static_cast<size_t>(index) < tasks.size() ? tasks[static_cast<size_t>(index)] : nullptr;
    _taskConfig = _data ? QuestConfigTaskMgr::Instance().GetAchConfigById(_data->taskConfigId) : nullptr;
    // Covers both an index without a task, which hides silently, and a task without a table row,
    // which is also logged.
    if (_taskConfig == nullptr) {
        if (_data) {
            engine::Log::Error("The achievement table has no row " + std::to_string(_data->taskConfigId) +
                               ": its achievement is not shown.");
        }
        // Dropping the task makes OnGainBtnClick return early and Data() report null.
        _data = nullptr;
        TaskScreens::SetShown(GetGameObject(), false);
        return;
    }
    // An earlier fill may have hidden this cell.
    TaskScreens::SetShown(GetGameObject(), true);
    const AchievementQuestConfig& row = *_taskConfig;
    const AchievementTaskData& task = *_data;
    TaskScreens::SetSprite(_icon.Get(), TexturePath::taskPath.str() + row.icon, true);
    TaskScreens::FillRewards(row.rewardNum, _rewardItems, _datas);
    TaskScreens::SetText(_taskNameText, TaskScreens::Text(row.questName));
    TaskScreens::SetText(_taskDescText, Describe(row.questDesc, row.questNum));
    // The count is capped at the goal: 12 of 10 reads "10/10". The colour follows isFinish, not
    // the two numbers.
    TaskScreens::SetText(
        _progressText,
        TaskScreens::Coloured(task.isFinish ? "#7CCD36" : "#DF2222",
                              engine::Format("{0}/{1}", std::min(task.curNum, row.questNum), row.questNum)));
    const bool claimable = task.isFinish && !task.isReward;
    TaskScreens::SetShown(_gainBtn, claimable);
    TaskScreens::SetShown(_gouImg.Get(), task.isFinish && task.isReward);
    TaskScreens::ShowIdleEffect(_anim.Get(), claimable);
}

void UITaskWindowItem_Ach::OnGainBtnClick()
{
    // The payout happens in the effect's callback, so a cell without _anim cannot claim.
    if (!_data || _data->isReward || !_data->isFinish || _anim.Get() == nullptr) {
        return;
    }
    // The cell may be gone or refilled when the effect ends, so the callback keeps its own task
    // and reward list and looks the cell up again.
    const engine::Ref<UITaskWindowItem_Ach> self(this);
    const std::shared_ptr<AchievementTaskData> task = _data;
    const std::vector<RewardConfigData> rewards = _datas;
    TaskScreens::PlayClaimEffect(_anim.Get(), engine::Action<>([self, task, rewards] {
                                     if (UITaskWindowItem_Ach* cell = self.Get()) {
                                         TaskScreens::SetShown(cell->_anim, false);
                                     }
                                     // A second click during the effect still finds isReward false
                                     // and queues another callback; this check lets only the first
                                     // one pay.
                                     if (task->isReward) {
                                         return;
                                     }
                                     task->isReward = true;
                                     if (!rewards.empty()) {
                                         ShopHelper::ShowRewardList(rewards);
                                     }
                                     // PlayerMgr goes before the event, so listeners that rebuild
                                     // the list see the claim already handled.
                                     PlayerMgr::Instance().OnTaskGainReward_Ach(*task);
                                     EventDispatcher::Instance().TriggerEvent(
                                         BaseEventArgs(EnumEventType::Event_Task_Ach_GainReward));
                                 }));
}

void UITaskWindowAllItem_Ach::SetIndex(int32_t value)
{
    // The base takes the index first because InitData works from _index.
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UITaskWindowAllItem_Ach::InitData()
{
    const int count = static_cast<int>(PlayerMgr::Instance().AchievementTaskList().size());
    const int cells = static_cast<int>(_items.size());
    for (int k = 0; k < cells; ++k) {
        UITaskWindowItem_Ach* item = _items[static_cast<size_t>(k)].Get();
        if (item == nullptr) {
            continue;
        }
        // With two cells, row 3 covers tasks 6 and 7; if there are seven tasks, the second cell
        // hides. An empty slot still counts in cells, so the numbering does not shift.
        const int task = k + cells * _index;
        if (task < count) {
            item->InitData(task);
        } else {
            TaskScreens::SetShown(item->GetGameObject(), false);
        }
    }
}

} // namespace Tarnwood
