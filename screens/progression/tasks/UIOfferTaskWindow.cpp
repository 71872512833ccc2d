/*
 * Keeps the bounty tab in step with the player's held tasks. Init fills the count marks and reward
 * once, then the countdown and task list; a change of the held tasks repeats only the second half.
 * The next task's time is worked out from the network clock and the refresh time stored with the
 * player. A successful advert adds a task through the player data, after which the window redraws
 * itself.
 */
#include "screens/progression/tasks/UIOfferTaskWindow.h"

#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/OfferTaskCtrl.h"
#include "game/services/Analytics.h"
#include "game/services/NetworkClock.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "screens/progression/tasks/UIOfferTaskWindowCountItem.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIOfferTaskWindow, engine::Behaviour>("Tarnwood.UIOfferTaskWindow");

const ConstantConfig* Constants()
{
    return ConstantMgr::Config().get();
}

} // namespace

void UIOfferTaskWindow::Awake()
{
    if (MyButton* ads = _adsBtn.Get()) {
        ads->onClick.Add(engine::Action<>(this, &UIOfferTaskWindow::OnAdsBtnClick));
    }
    // OnDestroy has to remove the same event, object and method as are added here, or the
    // dispatcher would keep a handler to a destroyed window.
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Offer_TaskCountChanged,
                                            EventHandler(this, &UIOfferTaskWindow::OnTaskCountChanged));
}

void UIOfferTaskWindow::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Offer_TaskCountChanged,
                                               EventHandler(this, &UIOfferTaskWindow::OnTaskCountChanged));
}

void UIOfferTaskWindow::Init()
{
    InitCountData();
    InitTaskData();
}

void UIOfferTaskWindow::OnTaskCountChanged(const BaseEventArgs&)
{
    // Only the task half is redrawn; the count marks and their reward wait for the next Init.
    InitTaskData();
}

void UIOfferTaskWindow::InitCountData()
{
    OfferTaskCtrl* offers = OfferTaskCtrl::Instance();
    const auto next = offers != nullptr ? offers->GetOfferRewardNextConfig() : nullptr;
    const auto last = offers != nullptr ? offers->GetOfferRewardConfig() : nullptr;
    // The marks run on from the last count reward's row. If that row's count is 5, they stand for
    // 6, 7, 8 and so on; with no such row they start at 1.
    const int32_t start = last != nullptr ? last->count + 1 : 1;
    for (size_t k = 0; k < _countItems.size(); ++k) {
        if (UIOfferTaskWindowCountItem* mark = _countItems[k].Get()) {
            mark->InitData(start + static_cast<int32_t>(k));
        }
    }
    if (UIGainRewardWindowItem* reward = _rewardItem.Get()) {
        const RewardConfigData data =
            next != nullptr ? KeyValueResolver::GetRewardConfigData(next->reward) : RewardConfigData{};
        // No next count reward, or one that gives nothing, leaves the slot empty.
        reward->GetGameObject()->SetActive(data.Type != RewardTypeEnum{});
        reward->InitData(data, -1);
    }
}

int32_t UIOfferTaskWindow::SecondsToNextTask()
{
    const ConstantConfig* constants = Constants();
    const double interval = constants != nullptr ? static_cast<double>(constants->offerTaskRefreshTime) : 0.0;
    const double elapsed = NetworkClock::Now().Subtract(PlayerMgr::Instance().OfferTaskRefreshTime()).TotalSeconds();
    // Fractions are dropped and a time already past gives 0: an interval of 600 with 125.4 seconds
    // elapsed gives 474, and with 700 elapsed gives 0. The upper bound keeps the cast within
    // int32_t when the stored refresh time lies far ahead of the clock.
    return static_cast<int32_t>(std::clamp(std::trunc(interval - elapsed), 0.0, 2147483647.0));
}

void UIOfferTaskWindow::InitTaskData()
{
    const int32_t held = static_cast<int32_t>(PlayerMgr::Instance().OfferTaskDatas().size());
    const ConstantConfig* constants = Constants();
    // Without the constants the maximum is unknown, so the list counts as full and no countdown is
    // shown.
    const bool below = constants != nullptr && held < constants->offerTaskMaxCount;
    if (engine::GameObject* group = _timeGo.Get()) {
        group->SetActive(below);
    }
    if (DownTimeText* time = _timeText.Get()) {
        if (below) {
            time->InitTime(ScreenText::Get(kCountdownHeadText), SecondsToNextTask(), {});
        } else {
            // At the maximum no task is being waited for, so a countdown begun by an earlier fill
            // is dropped as its group is hidden.
            time->DestoryTimer();
        }
    }
    if (ScrollRectEx* list = _taskScroll.Get()) {
        // With nothing held the list is hidden and not updated. Otherwise the view count is set to
        // the number held before the list is updated with the same number.
        list->GetGameObject()->SetActive(held > 0);
        if (held > 0) {
            list->viewCount = held;
            list->UpdateContne(held);
        }
    }
}

void UIOfferTaskWindow::OnAdsBtnClick()
{
    IAAMgr& adverts = IAAMgr::Instance();
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    // The advert can outlast this window, so the callback holds a Ref and asks it again instead of
    // capturing the raw pointer. The task is added to the player data either way; only the redraw
    // needs the window.
    const engine::Ref<UIOfferTaskWindow> self(this);
    adverts.ShowRewardedVideo(
        kAdvertPlacement,
        [self](bool success) {
            if (!success) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "bounty");
            PlayerMgr::Instance().WatchAdsAddOfferTask();
            // The new task's event comes before the clock restarts: count down from the restarted clock.
            if (UIOfferTaskWindow* window = self.Get()) {
                window->InitTaskData();
            }
        },
        false);
}

} // namespace Tarnwood
