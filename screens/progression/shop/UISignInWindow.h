#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine
class DownTimeText;
class MyButton;

namespace Tarnwood {

class BaseEventArgs;
class UISignInWindowItem;

/// The sign-in calendar (template "Prefabs/UI/UISignInWindow/UISignInWindow"): one cell per day of the sign-in
/// table, grand days wider and followed by a spacer. Every day up to the player's sign-in count can be claimed once,
/// in any order. The window preselects the next day to claim and shows the claim button for a claimable day, or the
/// countdown to the day's start for a day still to come. The calendar is rebuilt on every opening.
class UISignInWindow : public UIWindow
{
public:
    /// Degrees the day-2 marker wobbles to each side.
    static constexpr float kMarkerAngle = 8.0f;
    /// Seconds of each swing of the day-2 marker.
    static constexpr float kMarkerSwing = 0.8f;

    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The day templates (ordinary and grand) and the spacer after a grand day.
    engine::Ref<UISignInWindowItem> _normalItem;
    engine::Ref<UISignInWindowItem> _grandItem;
    engine::Ref<engine::GameObject> _emptyGo;
    /// The parent of the days.
    engine::Ref<engine::Transform> _rewardsGo;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<MyButton> _claimBtn;
    /// The countdown group with its label.
    engine::Ref<engine::RectTransform> _group;
    engine::Ref<DownTimeText> _timeText;
    /// The marker on day 2.
    engine::Ref<engine::Transform> _signInRedDotItem2;

    /// Adds the scale-in, binds the buttons, listens for day selection, hides the countdown group and starts the
    /// day-2 marker.
    void Awake() override;
    /// The back key.
    void Update() override;
    /// Stops listening and the marker (the days grant rewards still waiting for their animation).
    void OnDestroy() override;
    /// Rebuilds the calendar and preselects a day (the argument is ignored).
    void InitWindow(const std::any& arg) override;

    /// Claims the selected day and moves the selection to the next day not claimed.
    void OnClaimBtnClick();
    /// Closes the window; rewards still waiting for their animation show at once.
    void OnCloseBtnClick();

    /// The claim button or the countdown, for the selected day.
    void UpdateDown();
    /// The selection frame on the selected day only.
    void UpdateItemsSelect();

    /// The selected day (-1 before the first opening).
    int32_t SelectDay() const { return _selectDay; }
    /// The days shown, in order.
    const std::vector<engine::Ref<UISignInWindowItem>>& Items() const { return _items; }
    /// Closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UISignInWindow, UIWindow, _bgImgRect, _normalItem, _grandItem, _emptyGo, _rewardsGo,
                          _closeBtn, _claimBtn, _group, _timeText, _signInRedDotItem2)

private:
    void OnSelectDay(const BaseEventArgs& args);
    void OnClosing();
    void PlayDescAnim();
    void FlushRewards();
    UISignInWindowItem* ItemOfDay(int32_t day) const;
    bool IsClaimed(int32_t day) const;

    std::vector<engine::Ref<UISignInWindowItem>> _items;
    int32_t _selectDay = -1;
    bool _isCloseWin = false;
    engine::tween::Sequence _markerWobble;
};

} // namespace Tarnwood
