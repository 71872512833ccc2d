#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine
class DownTimeText;
class MyButton;
class ScrollRectEx;

namespace Tarnwood {

class BaseEventArgs;
class UIGainRewardWindowItem;
class UIOfferTaskWindowCountItem;

/// The bounty tasks of the main page's Special Ops tab (template "Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow",
/// which also holds the sniper missions, UISniperSubWindow, above the tasks): the row of finished-count marks with
/// the next count reward, the held tasks (UIOfferTaskWindowItem), the countdown to the next task while fewer than
/// the maximum are held, and the advert button for an extra task. The page calls Init whenever the tab turns on;
/// every change of the held tasks (Event_Offer_TaskCountChanged) rebuilds the list and the countdown.
class UIOfferTaskWindow : public engine::Behaviour
{
public:
    /// Head text of the countdown ("Next task in").
    static constexpr int32_t kCountdownHeadText = 606;
    /// Placement name of the advert for an extra task.
    static constexpr const char* kAdvertPlacement = "UIOfferTaskWindow";

    /// The next count reward.
    engine::Ref<UIGainRewardWindowItem> _rewardItem;
    /// The marks, in order.
    std::vector<engine::Ref<UIOfferTaskWindowCountItem>> _countItems;
    /// The held tasks.
    engine::Ref<ScrollRectEx> _taskScroll;
    /// The countdown group and its label.
    engine::Ref<engine::GameObject> _timeGo;
    engine::Ref<DownTimeText> _timeText;
    /// An extra task for an advert.
    engine::Ref<MyButton> _adsBtn;

    /// Binds the advert button and listens for changes of the held tasks.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

    /// The count marks, then the task list.
    void Init();
    /// Only while a rewarded advert is ready: shows one and, when it succeeds, adds a task and restarts the clock.
    void OnAdsBtnClick();

    /// The marks and the next count reward.
    void InitCountData();
    /// The countdown and the task list.
    void InitTaskData();
    /// Seconds until the next task arrives, from network time (never below 0).
    static int32_t SecondsToNextTask();

    ENGINE_FIELDS_DERIVED(UIOfferTaskWindow, engine::Behaviour, _rewardItem, _countItems, _taskScroll, _timeGo,
                          _timeText, _adsBtn)

private:
    void OnTaskCountChanged(const BaseEventArgs& args);
};

} // namespace Tarnwood
