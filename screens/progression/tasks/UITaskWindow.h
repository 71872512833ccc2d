#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerRows.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/tasks/UITaskWindowItem_Daily.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <any>

namespace Tarnwood {

/// The daily tasks and achievements (template "Prefabs/UI/UITaskWindow/UITaskWindow"), opened on the main page with
/// no argument: two tabs with badges, the daily list (every task but the last, which stands in the cell outside the
/// list), the achievement list of two-cell rows, and the military header whose button opens the military window.
/// Flying military points land on the header's rank icon while the window is open.
class UITaskWindow : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<engine::Toggle> _dailyToggle;
    engine::Ref<engine::Toggle> _achToggle;
    engine::Ref<ScrollRectEx> _scrollRectExDaily;
    engine::Ref<UITaskWindowItem_Daily> _allTaskItem;
    engine::Ref<ScrollRectEx> _scrollRectExAch;
    engine::Ref<UIFramework::RedDotItem> _redDot_daily;
    engine::Ref<UIFramework::RedDotItem> _redDot_ach;
    engine::Ref<MyButton> _battleBtn;
    engine::Ref<engine::Image> _militaryIcon;
    engine::Ref<MyTMP> _militaryText;
    engine::Ref<UIFramework::RedDotItem> _battleDotItem;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Image> _battleImg;
    engine::Ref<MyTMP> _progressText;

    /// Adds the scale-in, binds the buttons and tabs, keeps the lists' cell counts and subscribes the events.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// Opens on the daily tab (a boxed UITaskToggle picks another; null is the daily tab), silently.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// Rebuilds the daily list and the cell outside it.
    void UpdateDailyList(const BaseEventArgs& args);
    /// Rebuilds the achievement list.
    void UpdateAchList(const BaseEventArgs& args);
    /// Redraws the military header.
    void UpdateBattlePoint(const BaseEventArgs& args);
    /// The military header: rank icon and name, bar and progress towards the next rank, badge.
    void InitInfo();

    void OnCloseBtnClick();
    void OnBattleBtnClick();
    void OnDailyToggleClick(bool isOn);
    void OnAchToggleClick(bool isOn);

    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UITaskWindow, UIWindow, _bgImgRect, _closeBtn, _dailyToggle, _achToggle, _scrollRectExDaily,
                          _allTaskItem, _scrollRectExAch, _redDot_daily, _redDot_ach, _battleBtn, _militaryIcon,
                          _militaryText, _battleDotItem, _progressSlider, _battleImg, _progressText)

private:
    void Subscribe(bool on);
    void OnClosing();
    void ShowTab(UITaskToggle type);
    bool IsAchTabOn() const;

    int _viewCount = 0;
    int _achViewCount = 0;
    UITaskToggle _currentToggleType = UITaskToggle::Daily;
    bool _isFirst = false;
    bool _isCloseWin = false;
    bool _switchingTab = false;
};

} // namespace Tarnwood
