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

engine::Color ColourOf(const char* html)
{
    engine::Color colour;
    engine::Color::TryParseHtmlString(html, colour);
    return colour;
}

/// Shows the rewards in the reward window (which grants them), marks the task claimed, re-sorts and tells the screens
/// (event 59). A task claimed already is left alone.
void Claim(const std::shared_ptr<DailyTaskData>& task, const std::vector<RewardConfigData>& rewards)
{
    if (!task || task->isReward) {
        return;
    }
    if (!rewards.empty()) {
        ShopHelper::ShowRewardList(rewards);
    }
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

void UITaskWindowItem_Daily::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    InitData(-1);
}

void UITaskWindowItem_Daily::InitData(int index)
{
    if (index < 0) {
        index = _index;
    }
    const auto& tasks = PlayerMgr::Instance().DailyTaskList();
    _data = index >= 0 && static_cast<size_t>(index) < tasks.size() ? tasks[static_cast<size_t>(index)] : nullptr;
    _taskConfig = _data ? QuestConfigTaskMgr::Instance().GetDailyConfigById(_data->taskConfigId) : nullptr;
    if (_taskConfig == nullptr) {
        if (_data) {
            engine::Log::Error("The daily quest table has no row " + std::to_string(_data->taskConfigId) +
                               ": its task is not shown.");
        }
        _data = nullptr;
        TaskScreens::SetShown(GetGameObject(), false);
        return;
    }
    TaskScreens::SetShown(GetGameObject(), true);
    const DailyQuestConfig& row = *_taskConfig;
    const DailyTaskData& task = *_data;
    TaskScreens::SetSprite(_iconBg.Get(), engine::Format("{0}iconBg_{1}", TexturePath::taskPath.str(), _index + 1));
    TaskScreens::SetSprite(_icon.Get(), TexturePath::taskPath.str() + row.icon, true);
    TaskScreens::FillRewards(row.rewardNum, _rewardItems, _datas);

    TaskScreens::SetText(_taskNameText, TaskScreens::Text(row.questName));
    const int shown = std::min(task.curNum, row.questNum);
    TaskScreens::SetText(_progressText, TaskScreens::Coloured(task.isFinish ? "#7CCD36" : "#DF2222",
                                                              engine::Format("{0}/{1}", shown, row.questNum)));
    if (engine::Image* fill = _progressSliderImg.Get()) {
        fill->SetColor(ColourOf(task.isFinish ? "#8DAD3A" : "#CC9135"));
    }
    TaskScreens::SetBar(_progressSlider.Get(),
                        ScreenNumbers::Fill(static_cast<float>(task.curNum), static_cast<float>(row.questNum)));

    const bool claimable = task.isFinish && !task.isReward;
    TaskScreens::SetShown(_gotoBtn, !task.isFinish);
    TaskScreens::SetShown(_gainBtn, claimable);
    TaskScreens::SetShown(_doubleBtn, claimable);
    TaskScreens::SetShown(_gouImg.Get(), task.isFinish && task.isReward);
    TaskScreens::ShowIdleEffect(_anim.Get(), claimable);
}

void UITaskWindowItem_Daily::OnGainBtnClick()
{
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
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    const engine::Ref<UITaskWindowItem_Daily> self(this);
    const std::shared_ptr<DailyTaskData> task = _data;
    adverts.ShowRewardedVideo(
        "UITaskWindowItem_Daily",
        [self, task](bool success) {
            UITaskWindowItem_Daily* cell = self.Get();
            if (!success || cell == nullptr || cell->_data != task) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "taskdoublereward");
            const std::vector<RewardConfigData> twice = TaskScreens::Doubled(cell->_datas);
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
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UITaskWindow>();
    }
}

} // namespace Tarnwood
