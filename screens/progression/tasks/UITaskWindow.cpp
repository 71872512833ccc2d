/*
 * Runs the task window: a daily tab, an achievement tab and a header with the player's military
 * rank. InitWindow and the toggle handlers go through ShowTab, which sets both toggles, the
 * visibility and the list in one pass. Task claim events rebuild their own list, and military
 * point or battle reward events redraw the header. _switchingTab keeps ShowTab from being
 * re-entered by the toggles it sets, and _isCloseWin guards the back key.
 */
#include "screens/progression/tasks/UITaskWindow.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/rows/MilitaryConfig.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/MainPageLink.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UIMilitaryWindow.h"
#include "screens/progression/tasks/UITaskWindowItem_Daily.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UITaskWindow, UIWindow>("Tarnwood.UITaskWindow");

/// Text id of the rank label ("Rank").
constexpr int kRankTextId = 91;

// An unset badge reference is skipped, so callers need no test of their own.
void Check(const engine::Ref<UIFramework::RedDotItem>& dot)
{
    if (UIFramework::RedDotItem* d = dot.Get()) {
        d->Check();
    }
}

/// Shows `count` entries on `list` with no more cells than its template had.
void Rebuild(ScrollRectEx* list, int templateCount, int count)
{
    if (list == nullptr) {
        return;
    }
    // The template count has to come from the caller, since this line overwrites the list's own:
    // with 6 in the template, 4 entries give 4 cells and a later 10 give 6 again.
    list->viewCount = std::min(templateCount, count);
    list->UpdateContne(count);
}

} // namespace

void UITaskWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    TaskScreens::Bind(_closeBtn, this, &UITaskWindow::OnCloseBtnClick);
    TaskScreens::Bind(_battleBtn, this, &UITaskWindow::OnBattleBtnClick);
    if (engine::Toggle* daily = _dailyToggle.Get()) {
        daily->onValueChanged.Add(engine::Action<bool>(this, &UITaskWindow::OnDailyToggleClick));
    }
    if (engine::Toggle* ach = _achToggle.Get()) {
        ach->onValueChanged.Add(engine::Action<bool>(this, &UITaskWindow::OnAchToggleClick));
    }
    if (ScrollRectEx* daily = _scrollRectExDaily.Get()) {
        // Read once, before the first Rebuild changes viewCount.
        _viewCount = daily->viewCount;
    }
    if (ScrollRectEx* ach = _scrollRectExAch.Get()) {
        _achViewCount = ach->viewCount;
    }
    // A close that does not start in OnCloseBtnClick still sets the flag and clears the main
    // page's link.
    OnClose.Add(engine::Action<>(this, &UITaskWindow::OnClosing));
    Subscribe(true);
}

void UITaskWindow::OnDestroy()
{
    // Unsubscribed before the base class tears down, so that no event reaches a window that is
    // going away.
    Subscribe(false);
    UIWindow::OnDestroy();
}

// Adding and removing walk the same table, so a listener added to it is also removed in OnDestroy.
void UITaskWindow::Subscribe(bool on)
{
    EventDispatcher& events = EventDispatcher::Instance();
    using E = EnumEventType;
    const std::pair<E, void (UITaskWindow::*)(const BaseEventArgs&)> table[] = {
        {E::Event_Task_Daily_GainReward, &UITaskWindow::UpdateDailyList},
        {E::Event_Task_Ach_GainReward, &UITaskWindow::UpdateAchList},
        {E::Event_Player_MilitaryPoint, &UITaskWindow::UpdateBattlePoint},
        {E::Event_Battle_GainReward, &UITaskWindow::UpdateBattlePoint},
    };
    for (const auto& [id, method] : table) {
        if (on) {
            events.AddListener(id, EventHandler(this, method));
        } else {
            events.RemoveListener(id, EventHandler(this, method));
        }
    }
}

void UITaskWindow::OnClosing()
{
    _isCloseWin = true;
    // The rectangle given to the main page in InitWindow belongs to this window, so it is
    // withdrawn on closing.
    MainPageLink::InitUIFxRect(nullptr);
}

void UITaskWindow::InitWindow(const std::any& arg)
{
    _isFirst = false;
    _isCloseWin = false;
    UITaskToggle type = _currentToggleType;
    // The pointer form of any_cast gives null for an empty argument or one of another type, and
    // the window then opens on _currentToggleType.
    if (const auto* boxed = std::any_cast<UITaskToggle>(&arg)) {
        type = *boxed;
    }
    ShowTab(type);
    InitInfo();
    engine::Image* battle = _battleImg.Get();
    // A window without the battle image passes null, the same value that OnClosing uses to clear
    // the link.
    MainPageLink::InitUIFxRect(battle != nullptr ? battle->GetGameObject()->GetRectTransform() : nullptr);
}

void UITaskWindow::ShowTab(UITaskToggle type)
{
    // The toggles are switched here and the tab rebuilt once, so that an opening on the tab left on last time still
    // rebuilds it, and a parked window reopens on the tab asked for.
    const bool daily = type != UITaskToggle::Achievement;
    // SetIsOn fires the toggle handlers, and without this flag they would call ShowTab again from
    // inside it and rebuild the list twice.
    _switchingTab = true;
    if (engine::Toggle* toggle = _dailyToggle.Get()) {
        toggle->SetIsOn(daily);
    }
    if (engine::Toggle* toggle = _achToggle.Get()) {
        toggle->SetIsOn(!daily);
    }
    _switchingTab = false;
    // The daily list is not switched here, because UpdateDailyList decides that from the task
    // count. It reads the achievement toggle for this, so the toggles have to be set before it
    // runs.
    TaskScreens::SetShown(_scrollRectExAch, !daily);
    TaskScreens::PlayTabAudio(_isFirst);
    if (daily) {
        UpdateDailyList(BaseEventArgs(EnumEventType::Event_Task_Daily_GainReward));
    } else {
        // UpdateAchList does not change visibility, so both daily parts are hidden here.
        TaskScreens::SetShown(_scrollRectExDaily, false);
        TaskScreens::SetShown(_allTaskItem, false);
        UpdateAchList(BaseEventArgs(EnumEventType::Event_Task_Ach_GainReward));
    }
}

void UITaskWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UITaskWindow::OnDailyToggleClick(bool isOn)
{
    // A toggle going off is ignored, and so is a change made by ShowTab itself; what remains is a
    // switch from outside, such as the player's tap.
    if (isOn && !_switchingTab) {
        ShowTab(UITaskToggle::Daily);
    }
}

void UITaskWindow::OnAchToggleClick(bool isOn)
{
    if (isOn && !_switchingTab) {
        ShowTab(UITaskToggle::Achievement);
    }
}

void UITaskWindow::UpdateDailyList(const BaseEventArgs&)
{
    Check(_redDot_daily);
    const int count = static_cast<int>(PlayerMgr::Instance().DailyTaskList().size());
    // The last task is left out of the list: 6 tasks give 5 list entries and index 5 for the
    // separate row. With no tasks the result is held at 0 instead of -1.
    const int n = std::max(count - 1, 0);
    // A daily event may arrive while the achievement tab is on. The content is then still
    // refreshed, but the daily parts stay hidden.
    const bool shown = count > 0 && !IsAchTabOn();
    TaskScreens::SetShown(_scrollRectExDaily, shown);
    // Without tasks the list is hidden and its cells are left alone.
    if (count > 0) {
        Rebuild(_scrollRectExDaily.Get(), _viewCount, n);
    }
    // The last daily task (finish every daily task, kept last) stands outside the list.
    TaskScreens::SetShown(_allTaskItem, shown);
    // The row is filled by task index, and the count test keeps that index from becoming -1.
    if (UITaskWindowItem_Daily* all = _allTaskItem.Get(); all != nullptr && count > 0) {
        all->InitData(count - 1);
    }
}

void UITaskWindow::UpdateAchList(const BaseEventArgs&)
{
    Check(_redDot_ach);
    const int count = static_cast<int>(PlayerMgr::Instance().AchievementTaskList().size());
    // One list row stands for two achievements, rounded up so that an odd last one gets a row: 6
    // give 3 rows and 7 give 4.
    Rebuild(_scrollRectExAch.Get(), _achViewCount, (count + 1) / 2);
}

// A window without the achievement toggle counts as being on the daily tab.
bool UITaskWindow::IsAchTabOn() const
{
    const engine::Toggle* ach = _achToggle.Get();
    return ach != nullptr && ach->IsOn();
}

void UITaskWindow::UpdateBattlePoint(const BaseEventArgs&)
{
    InitInfo();
}

void UITaskWindow::InitInfo()
{
    const TaskScreens::MilitaryHeader header = TaskScreens::Military();
    // With no current rank there is no level to draw, so the header keeps its former content and
    // the error is logged.
    if (header.current == nullptr) {
        engine::Log::Error("The military table has no rank for " + std::to_string(header.exp) +
                           " points: the task window's rank header stays as it is.");
        // The badge does not depend on the header, so it is checked on this early way out as well.
        Check(_battleDotItem);
        return;
    }
    TaskScreens::SetSprite(_militaryIcon.Get(), TaskScreens::RankIconPath(header.current->lv));
    TaskScreens::SetText(_militaryText, engine::Format("{0} {1}", TaskScreens::Text(kRankTextId), header.current->lv));
    TaskScreens::SetBar(_progressSlider.Get(), header.fill);
    TaskScreens::SetText(_progressText,
                         engine::Format("{0}/{1}", header.exp, header.next != nullptr ? header.next->expNum : 0));
    Check(_battleDotItem);
}

void UITaskWindow::OnCloseBtnClick()
{
    // Set ahead of the request, so that the back key cannot ask for a second close in the
    // meantime.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UITaskWindow>();
    }
}

void UITaskWindow::OnBattleBtnClick()
{
    if (UIController* ui = UIController::getInstance()) {
        // The military window is opened without an argument, and the task window is not closed
        // here.
        ui->OpenWindow<UIMilitaryWindow>(UIPrefabPath::UI_MilitaryWindow.str(), std::any(), false, false, false);
    }
}

} // namespace Tarnwood
