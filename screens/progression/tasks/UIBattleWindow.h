#pragma once

#include "engine/ui/controls/Toggle.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/tasks/UIBattlePassWindowBase.h"

namespace Tarnwood {

/// The battle pass (template "Prefabs/UI/UIBattleWindow/UIBattleWindow"), opened on the main page with no argument:
/// the shared header and balances, and two tabs with badges: every daily task and achievement (claimed on their
/// cells, without a reward window) and the pass levels with their normal and high track rewards.
class UIBattleWindow : public UIBattlePassWindowBase
{
public:
    engine::Ref<engine::Toggle> _taskToggleEx;
    engine::Ref<UIFramework::RedDotItem> _redDotItem_Task;
    engine::Ref<engine::Toggle> _battleToggleEx;
    engine::Ref<UIFramework::RedDotItem> _redDotItem_battle;
    engine::Ref<ScrollRectEx> _taskScrollEx;

    /// The shared set-up, the tabs, the task list's cell count and the tasks' and claims' events.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// Opens on the task tab, silently; the argument is ignored.
    void InitWindow(const std::any& arg) override;

    /// Rebuilds the task list.
    void InitTaskScroll();
    /// Does nothing (the template binds no claim-all button).
    void InitOnceGainBtn() {}
    void OnTaskToggleClick(bool isOn);
    void OnBattleToggleClick(bool isOn);

    ENGINE_FIELDS_DERIVED(UIBattleWindow, UIBattlePassWindowBase, _taskToggleEx, _redDotItem_Task, _battleToggleEx,
                          _redDotItem_battle, _taskScrollEx)

protected:
    void OnBattlePoint(const BaseEventArgs& args) override;

private:
    void Subscribe(bool on);
    void OnTaskClaimed(const BaseEventArgs& args);
    void OnLevelClaimed(const BaseEventArgs& args);
    void CheckBadges();
    /// Switches the toggles to the tab and rebuilds it once.
    void ShowTab(bool taskTab);

    int _taskViewCount = 0;
    bool _isFirst = false;
    bool _switchingTab = false;
};

} // namespace Tarnwood
