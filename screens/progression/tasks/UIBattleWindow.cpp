/*
 * Runs the two-tab battle-pass window on top of the shared base. InitWindow draws the shared parts
 * and opens the task tab. After that, toggle taps lead to ShowTab, which rebuilds the list it
 * reveals. Claim events raised by the cells come back through the dispatcher and refresh the
 * badges, and for tasks the list too. _switchingTab separates toggle changes made by code from
 * taps by the player.
 */
#include "screens/progression/tasks/UIBattleWindow.h"

#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "game/player/PlayerMgr.h"
#include "screens/progression/tasks/TaskScreens.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIBattleWindow, UIBattlePassWindowBase>("Tarnwood.UIBattleWindow");

} // namespace

void UIBattleWindow::Awake()
{
    // The base binds its own buttons and events here. Skipping the call would leave the back
    // button and balances dead.
    UIBattlePassWindowBase::Awake();
    if (engine::Toggle* task = _taskToggleEx.Get()) {
        task->onValueChanged.Add(engine::Action<bool>(this, &UIBattleWindow::OnTaskToggleClick));
    }
    if (engine::Toggle* level = _battleToggleEx.Get()) {
        level->onValueChanged.Add(engine::Action<bool>(this, &UIBattleWindow::OnBattleToggleClick));
    }
    if (ScrollRectEx* list = _taskScrollEx.Get()) {
        // Saved before InitTaskScroll lowers viewCount for a short list, as the base does for the
        // level list.
        _taskViewCount = list->viewCount;
    }
    // Subscribe is private and non-virtual in both classes, so this call adds only this window's
    // table. The base Awake has already added its own, and OnDestroy mirrors both.
    Subscribe(true);
}

void UIBattleWindow::OnDestroy()
{
    Subscribe(false);
    UIBattlePassWindowBase::OnDestroy();
}

void UIBattleWindow::Subscribe(bool on)
{
    EventDispatcher& events = EventDispatcher::Instance();
    using E = EnumEventType;
    const std::pair<E, void (UIBattleWindow::*)(const BaseEventArgs&)> table[] = {
        {E::Event_Task_Daily_GainReward, &UIBattleWindow::OnTaskClaimed},
        {E::Event_Task_Ach_GainReward, &UIBattleWindow::OnTaskClaimed},
        {E::Event_Battle_GainReward, &UIBattleWindow::OnLevelClaimed},
    };
    for (const auto& [id, method] : table) {
        if (on) {
            events.AddListener(id, EventHandler(this, method));
        } else {
            events.RemoveListener(id, EventHandler(this, method));
        }
    }
}

void UIBattleWindow::InitWindow(const std::any&)
{
    _isFirst = false;
    OpenCommon();
    ShowTab(true);
    InitInfo();
    InitDownTime();
    CheckBadges();
}

void UIBattleWindow::ShowTab(bool taskTab)
{
    // Setting a toggle can raise onValueChanged, which leads back to the toggle handlers. While
    // the flag is set they do nothing, so one switch rebuilds one list once.
    _switchingTab = true;
    if (engine::Toggle* task = _taskToggleEx.Get()) {
        task->SetIsOn(taskTab);
    }
    if (engine::Toggle* level = _battleToggleEx.Get()) {
        level->SetIsOn(!taskTab);
    }
    _switchingTab = false;
    // The list is made visible before it is rebuilt below, and the other one is hidden.
    TaskScreens::SetShown(_taskScrollEx, taskTab);
    TaskScreens::SetShown(_battleScrollEx, !taskTab);
    TaskScreens::PlayTabAudio(_isFirst);
    if (taskTab) {
        InitTaskScroll();
    } else {
        InitBattleScroll();
    }
}

void UIBattleWindow::OnTaskToggleClick(bool isOn)
{
    // Switching tabs turns one toggle off and the other on. Only the change to on acts, so the tab
    // being left does not trigger a rebuild.
    if (isOn && !_switchingTab) {
        ShowTab(true);
    }
}

void UIBattleWindow::OnBattleToggleClick(bool isOn)
{
    if (isOn && !_switchingTab) {
        ShowTab(false);
    }
}

void UIBattleWindow::InitTaskScroll()
{
    ScrollRectEx* list = _taskScrollEx.Get();
    if (list == nullptr) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // The merged view follows the task lists only when refreshed: progress made since (a battle) shows at once.
    player.RefreshTaskData();
    const int count = static_cast<int>(player.PlayerTaskDatas().size());
    // With a template count of 5 and 3 tasks, 3 cells are used. _taskViewCount keeps the 5 for a
    // later, longer list.
    list->viewCount = std::min(_taskViewCount, count);
    list->UpdateContne(count);
}

void UIBattleWindow::CheckBadges()
{
    for (const auto* dot : {&_redDotItem_Task, &_redDotItem_battle}) {
        if (UIFramework::RedDotItem* d = dot->Get()) {
            d->Check();
        }
    }
}

void UIBattleWindow::OnBattlePoint(const BaseEventArgs& args)
{
    // The base redraws the header first. New points may also bring a level within reach, so the
    // badges are checked again.
    UIBattlePassWindowBase::OnBattlePoint(args);
    CheckBadges();
}

void UIBattleWindow::OnTaskClaimed(const BaseEventArgs&)
{
    // Rebuilding refreshes the merged task view, so the claimed task's cell is drawn from its new
    // state.
    InitTaskScroll();
    CheckBadges();
}

void UIBattleWindow::OnLevelClaimed(const BaseEventArgs&)
{
    // Only the badges are checked here. The level list is left as it is, and the claim-all path
    // rebuilds it by itself.
    CheckBadges();
}

} // namespace Tarnwood
