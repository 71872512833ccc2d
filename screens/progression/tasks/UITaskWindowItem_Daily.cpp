/*
 * Shows one daily task per cell and handles its claim, double and go-to buttons. A fill resolves
 * the index to a task and its table row, then hands both to the shared TaskScreens drawing code.
 * The plain claim goes straight to Claim, while the doubled one passes through a rewarded advert
 * and an effect first. Both meet at the isReward flag on the task object shared with the player's
 * list, so whichever arrives second does nothing.
 */
#include "screens/progression/tasks/UITaskWindowItem_Daily.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Color.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/services/Analytics.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "screens/progression/tasks/UITaskWindow.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UITaskWindowItem_Daily, ScrollRectItem>("Tarnwood.UITaskWindowItem_Daily");

/// Shows the rewards in the reward window (which grants them), marks the task claimed, re-sorts and tells the screens
/// (event 59). A task claimed already is left alone.
void Claim(const std::shared_ptr<DailyTaskData>& task, const std::vector<RewardConfigData>& rewards)
{
    if (!task || task->isReward) {
        return;
    }
    // A task with no rewards skips the window but is still marked and announced.
    if (!rewards.empty()) {
        ShopHelper::ShowRewardList(rewards);
    }
    // The flag is set before PlayerMgr re-sorts, so the new order can take it into account, and
    // the event comes last so that listeners read the finished list.
    task->isReward = true;
    PlayerMgr::Instance().OnTaskGainReward_Daily();
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Task_Daily_GainReward));
}

} // namespace

void UITaskWindowItem_Daily::Awake()
{
    TaskScreens::Bind(_gainBtn, this, &UITaskWindowItem_Daily::OnGainBtnClick);
    TaskScreens::Bind(_doubleBtn, this, &UITaskWindowItem_Daily::OnDoubleBtnClick);
    TaskScreens::Bind(_gotoBtn, this, &UITaskWindowItem_Daily::OnGotoBtnClick);
}

TaskScreens::TaskCellView UITaskWindowItem_Daily::View() const
{
    // Gives null for an unset button instead of dereferencing it.
    auto go = [](const auto& ref) { return ref.Get() != nullptr ? ref->GetGameObject() : nullptr; };
    // The values are matched by position, so their order has to follow the members of
    // TaskCellView.
    return {_iconBg.Get(),       _icon.Get(),  _taskNameText.Get(), _progressSlider.Get(), _progressSliderImg.Get(),
            _progressText.Get(), go(_gotoBtn), go(_gainBtn),        go(_doubleBtn),        _gouImg.Get(),
            _anim.Get()};
}

void UITaskWindowItem_Daily::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    // -1 makes InitData use the _index that the base call has just taken.
    InitData(-1);
}

void UITaskWindowItem_Daily::InitData(int index)
{
    if (index < 0) {
        index = _index;
    }
    const auto& tasks = PlayerMgr::Instance().DailyTaskList();
    // The range is checked after the -1 substitution, so an unusable _index also ends in a null
    // task and a hidden cell.
    _data = index >= 0 && static_cast<size_t>(index) < tasks.size() ? tasks[static_cast<size_t>(index)] : nullptr;
    _taskConfig = _data ? QuestConfigTaskMgr::Instance().GetDailyConfigById(_data->taskConfigId) : nullptr;
    if (_taskConfig == nullptr) {
        if (_data) {
            engine::Log::Error("The daily quest table has no row " + std::to_string(_data->taskConfigId) +
                               ": its task is not shown.");
        }
        // With the task cleared, both claim handlers return at their first check.
        _data = nullptr;
        TaskScreens::SetShown(GetGameObject(), false);
        return;
    }
    TaskScreens::SetShown(GetGameObject(), true);
    const DailyQuestConfig& row = *_taskConfig;
    // _datas goes in with the reward cells; both claim paths later pay from it.
    TaskScreens::FillRewards(row.rewardNum, _rewardItems, _datas);
    TaskScreens::ShowTask(View(), row, _index, {_data->curNum, _data->isFinish, _data->isReward}, "#8DAD3A", "#CC9135");
}

void UITaskWindowItem_Daily::OnGainBtnClick()
{
    // Only completion is tested here; Claim itself turns away a task that was already claimed.
    if (_data && _data->isFinish) {
        Claim(_data, _datas);
    }
}

void UITaskWindowItem_Daily::OnDoubleBtnClick()
{
    if (!_data || !_data->isFinish || _data->isReward) {
        return;
    }
    IAAMgr& adverts = IAAMgr::Instance();
    // Without a loaded advert the click changes nothing, and the task stays open to the plain
    // claim.
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    const engine::Ref<UITaskWindowItem_Daily> self(this);
    const std::shared_ptr<DailyTaskData> task = _data;
    adverts.ShowRewardedVideo(
        "UITaskWindowItem_Daily",
        [self, task](bool success) {
            UITaskWindowItem_Daily* cell = self.Get();
            // The cell may have been refilled while the advert ran. Its _datas would then belong
            // to another task, so the reward is dropped unless the same task is still shown.
            if (!success || cell == nullptr || cell->_data != task) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "taskdoublereward");
            // Doubled into a separate list now, so a refill during the effect cannot change what
            // is paid.
            const std::vector<RewardConfigData> twice = TaskScreens::Doubled(cell->_datas);
            // From here the cell is needed only to hide the effect. A plain claim made while it
            // plays sets isReward, and the Claim below then pays nothing more.
            TaskScreens::PlayClaimEffect(cell->_anim.Get(), engine::Action<>([self, task, twice] {
                                             if (UITaskWindowItem_Daily* c = self.Get()) {
                                                 TaskScreens::SetShown(c->_anim, false);
                                             }
                                             // Claimed even when the cell went meanwhile: the reward is not lost.
                                             Claim(task, twice);
                                         }));
        },
        false);
}

void UITaskWindowItem_Daily::OnGotoBtnClick()
{
    // Without a controller the click does nothing.
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UITaskWindow>();
    }
}

} // namespace Tarnwood
