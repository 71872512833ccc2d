/*
 * Shows one entry of the player's merged task view in a list cell and lets the player claim it.
 * SetIndex leads to InitData, which copies the entry into _data and its rewards into _datas for
 * the claim buttons to use. Both the plain and the doubled claim end in Claim, which checks the
 * live entry, grants the rewards, records the claim and then raises an event. The pass window
 * answers that event by rebuilding the list, so this cell may be refilled as a result of its own
 * claim.
 */
#include "screens/progression/tasks/UIBattleWindowItem_Task.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/rows/QuestConfig.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/services/Analytics.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/tasks/UIBattleWindow.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIBattleWindowItem_Task, ScrollRectItem>("Tarnwood.UIBattleWindowItem_Task");

// The task type picks the table before the id is looked up. The result is null when that table has
// no such row, and the caller must check for it.
const QuestConfig* RowOf(const PlayerTaskData& task)
{
    const QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    if (task.taskType == UITaskToggle::Achievement) {
        const auto row = quests.GetAchConfigById(task.taskConfigId);
        return row.get();
    }
    const auto row = quests.GetDailyConfigById(task.taskConfigId);
    return row.get();
}

/// The claimed flag of the player's own task that `task` shows.
bool StillClaimable(const PlayerTaskData& task)
{
    // Looks in the live view by type and id, because a copy held by a cell can be older than the
    // last claim. A task no longer in the view counts as not claimable.
    for (const PlayerTaskData& entry : PlayerMgr::Instance().PlayerTaskDatas()) {
        if (entry.taskType == task.taskType && entry.taskConfigId == task.taskConfigId) {
            return entry.isFinish && !entry.isReward;
        }
    }
    return false;
}

} // namespace

void UIBattleWindowItem_Task::Awake()
{
    TaskScreens::Bind(_gainBtn, this, &UIBattleWindowItem_Task::OnGainBtnClick);
    TaskScreens::Bind(_doubleBtn, this, &UIBattleWindowItem_Task::OnDoubleBtnClick);
    TaskScreens::Bind(_gotoBtn, this, &UIBattleWindowItem_Task::OnGotoBtnClick);
}

void UIBattleWindowItem_Task::SetIndex(int32_t value)
{
    // InitData(-1) below falls back to _index, so the base must take the new value first.
    ScrollRectItem::SetIndex(value);
    InitData(-1);
}

void UIBattleWindowItem_Task::InitData(int index)
{
    if (index < 0) {
        index = _index;
    }
    const auto& tasks = PlayerMgr::Instance().PlayerTaskDatas();
    // Cleared first, so an index out of range or a missing row leaves the cell empty and not
    // showing its previous task.
    _data.reset();
    const QuestConfig* row = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < tasks.size()) {
        const PlayerTaskData& task = tasks[static_cast<size_t>(index)];
        row = RowOf(task);
        if (row == nullptr) {
            engine::Log::Error("The quest tables have no row " + std::to_string(task.taskConfigId) +
                               ": its task is not shown in the battle pass.");
        } else {
            _data = task;
        }
    }
    // Cells are reused, so this also shows again a cell that an earlier entry had hidden.
    TaskScreens::SetShown(GetGameObject(), _data.has_value());
    if (!_data) {
        return;
    }
    // row cannot be null here, because _data is set only after its row was found.
    TaskScreens::FillRewards(row->rewardNum, _rewardItems, _datas);
    // Turns an unbound button into a null object, so the view can be filled even when the template
    // lacks one.
    auto go = [](const auto& ref) { return ref.Get() != nullptr ? ref->GetGameObject() : nullptr; };
    const TaskScreens::TaskCellView view{
        _iconBg.Get(),       _icon.Get(),  _taskNameText.Get(), _progressSlider.Get(), _progressSliderImg.Get(),
        _progressText.Get(), go(_gotoBtn), go(_gainBtn),        go(_doubleBtn),        _gouImg.Get(),
        _anim.Get()};
    TaskScreens::ShowTask(view, *row, _index, {_data->curNum, _data->isFinish, _data->isReward}, "#6BC500", "#D58700");
    if (engine::Image* bg = _itemBg.Get()) {
        // The background follows isFinish alone, so a claimed task keeps the finished one. A
        // sprite that is not set leaves the current background.
        const std::shared_ptr<engine::Sprite>& sprite = _data->isFinish ? _finishBgSp : _noFinishBgSp;
        if (sprite) {
            bg->SetSprite(sprite);
        }
    }
}

void UIBattleWindowItem_Task::Claim(const PlayerTaskData& task, const std::vector<RewardConfigData>& rewards, int times)
{
    // A doubled claim arrives after an advert and an effect, and the task may have been claimed in
    // the meantime. This check keeps it from being granted twice.
    if (!StillClaimable(task)) {
        return;
    }
    // Granted from the rewards read when the claim began (the cell may show another task by now), each flying from
    // its reward cell.
    for (size_t k = 0; k < rewards.size(); ++k) {
        // With 3 rewards and 2 reward cells, the third has no cell and flies from the position of
        // this task cell.
        const UITaskRewardItem* cell = k < _rewardItems.size() ? _rewardItems[k].Get() : nullptr;
        const engine::Vector3 from = cell != nullptr ? cell->GetTransform()->Position() : GetTransform()->Position();
        RewardCells::Grant(rewards[k], static_cast<float>(times), from, RewardCells::Show::Effects);
    }
    // task can refer to this cell's own _data, which a list rebuild resets. The copy is taken
    // before the event is raised, and nothing after the event reads task or rewards.
    PlayerTaskData claimed = task;
    claimed.isReward = true;
    PlayerMgr& player = PlayerMgr::Instance();
    if (claimed.taskType == UITaskToggle::Achievement) {
        // The claim is recorded before the event goes out, so listeners that redraw find the task
        // already claimed. The daily branch keeps the same order.
        player.OnTaskGainReward_Ach(claimed);
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Task_Ach_GainReward));
    } else {
        player.OnTaskGainReward_Daily(claimed);
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Task_Daily_GainReward));
    }
}

void UIBattleWindowItem_Task::OnGainBtnClick()
{
    if (_data) {
        Claim(*_data, _datas, 1);
    }
}

void UIBattleWindowItem_Task::OnDoubleBtnClick()
{
    // Checked before the advert as well, so the player does not watch one for a task that can no
    // longer be claimed.
    if (!_data || !StillClaimable(*_data)) {
        return;
    }
    IAAMgr& adverts = IAAMgr::Instance();
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    // The answer arrives later, when the list may have given this cell another task or the cell
    // may be gone. The callbacks therefore hold a reference they can test and their own copies of
    // the task and rewards.
    const engine::Ref<UIBattleWindowItem_Task> self(this);
    const PlayerTaskData task = *_data;
    const std::vector<RewardConfigData> rewards = _datas;
    adverts.ShowRewardedVideo(
        "UITaskWindowItem_Daily",
        [self, task, rewards](bool success) {
            UIBattleWindowItem_Task* cell = self.Get();
            if (!success || cell == nullptr) {
                return;
            }
            // Sent only after a successful advert and while the cell still exists, but before the
            // claim itself is checked.
            Analytics::Send("kp_ad_show", "ad_pos", "taskdoublereward");
            TaskScreens::PlayClaimEffect(cell->_anim.Get(), engine::Action<>([self, task, rewards] {
                                             // The cell is tested again, since it can disappear
                                             // while the effect plays.
                                             if (UIBattleWindowItem_Task* c = self.Get()) {
                                                 TaskScreens::SetShown(c->_anim, false);
                                                 // The 2 multiplies each amount: every reward is
                                                 // granted in one call with a factor of 2, not in two
                                                 // separate calls.
                                                 c->Claim(task, rewards, 2);
                                             }
                                         }));
        },
        false);
}

void UIBattleWindowItem_Task::OnGotoBtnClick()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIBattleWindow>();
    }
}

} // namespace Tarnwood
