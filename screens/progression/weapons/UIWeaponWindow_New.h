#pragma once

#include "core/events/EventDispatcher.h"
#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <memory>
#include <vector>

namespace engine {
class Toggle;
}
namespace UIFramework {
class RedDotItem;
}
class MyButton;
class MyTMP;

namespace Tarnwood {

class UIWeaponInfoScroller;
class WeaponData;

/// The weapon collection (template "Prefabs/UI/UIWeaponWindow_New/UIWeaponWindow"): four kind toggles (handguns,
/// muskets, machine guns, sniper rifles) with a new-weapon and an upgrade badge each, the title of the shown kind,
/// and the recycling list of weapon cards. The main page keeps one as the panel of its Weapon tab and calls
/// Init(std::any()) on every selection; its weapon button opens it as a window:
///
///     ui->OpenWindow<UIWeaponWindow_New>(UIPrefabPath::UI_WeaponWindow.str(), std::any(), false, false, false);
///
/// Every opening shows the kind of the weapon equipped for the current stage and brings that weapon into view.
/// Opened as a window it has a close button and closes on the back key; as the tab panel it has neither. It
/// carries tutorial step 202 on the musket toggle.
class UIWeaponWindow_New : public UIWindow
{
public:
    /// Seconds of real time after an opening before step 202 points at the musket toggle.
    static constexpr float kGuideDelay = 0.1f;

    /// The list's data source.
    engine::Ref<UIWeaponInfoScroller> _infoScroller;
    /// The kind toggles, one toggle group.
    engine::Ref<engine::Toggle> _handgunToggle;
    engine::Ref<engine::Toggle> _musketToggle;
    engine::Ref<engine::Toggle> _machineGunToggle;
    engine::Ref<engine::Toggle> _sniperToggle;
    /// The title: the shown kind's name.
    engine::Ref<MyTMP> _text_title;
    /// The new-weapon badges of the kinds.
    engine::Ref<UIFramework::RedDotItem> _newWeapon_handGun_redDot;
    engine::Ref<UIFramework::RedDotItem> _newWeapon_Musket_redDot;
    engine::Ref<UIFramework::RedDotItem> _newWeapon_MachineGun_redDot;
    engine::Ref<UIFramework::RedDotItem> _newWeapon_Sniper_redDot;
    /// The upgrade badges of the kinds.
    engine::Ref<UIFramework::RedDotItem> _upgradeWeapon_handGun_redDot;
    engine::Ref<UIFramework::RedDotItem> _upgradeWeapon_Musket_redDot;
    engine::Ref<UIFramework::RedDotItem> _upgradeWeapon_MachineGun_redDot;
    engine::Ref<UIFramework::RedDotItem> _upgradeWeapon_Sniper_redDot;
    /// Closes the window; shown only when the screen is opened as a window.
    engine::Ref<MyButton> _btn_close;

    /// Binds the toggles and the close button and subscribes to the unlock and upgrade events.
    void Awake() override;
    /// The back key, while opened as the current window.
    void Update() override;
    /// Ends the tutorial timer and takes the spotlight off the musket toggle.
    void OnDisable() override;
    /// Ends the subscriptions.
    void OnDestroy() override;
    /// The list of the equipped weapon's kind, brought to that weapon; the tutorial; the eight badges.
    void InitWindow(const std::any& arg) override;

    /// Refills the window's list with the weapons of `type` in collection order and shows it from the start.
    void SetWeaponInfoScroller(WeaponType type);
    void OnHandGunToggleValueChanged(bool isOn);
    void OnMusketToggleValueChanged(bool isOn);
    void OnMachineGunToggleValueChanged(bool isOn);
    void OnSniperToggleValueChanged(bool isOn);
    /// The kind of the weapon equipped for the current stage: its list, brought to that weapon, and the title. For a
    /// kind without a toggle (shotguns) the list keeps the kind it shows (the first opening shows handguns) and is
    /// brought to the equipped weapon's position among its own kind.
    void InitWeaponScroller();
    /// Turns the toggle of the shown kind on (or calls its handler when it is on already); a kind without a
    /// toggle (shotguns) leaves the list as it is.
    void InitInfoPanel();
    /// The title: the shown kind's name (empty for a kind without a row).
    void UpdateTitle();
    /// Step 202 at the musket toggle 0.1 s later, once step 201 is complete and while 202 is not.
    void InitGuide();
    /// Ends step 202 at the musket toggle, completing step 203 with it.
    void OnToggleBtnGuideClick();
    /// Brings card `dataIndex` into view one frame later.
    engine::Coroutine StartJump(int dataIndex);
    /// Subscribes OnGuideEnd to the tutorial's end event.
    void AwakeGuide();
    /// Ends that subscription.
    void OnDestroyGuide();
    /// Nothing.
    void OnGuideEnd(const BaseEventArgs& args);
    /// Closes the window when it was opened as one.
    void OnCloseBtnClick();

    /// The kind the list shows.
    WeaponType CurrentType() const { return _currentType; }
    /// The weapons the list shows.
    const std::vector<std::shared_ptr<WeaponData>>& CurrentWeaponList() const { return _currentWeaponList; }

    ENGINE_FIELDS_DERIVED(UIWeaponWindow_New, UIWindow, _infoScroller, _handgunToggle, _musketToggle, _machineGunToggle,
                          _sniperToggle, _text_title, _newWeapon_handGun_redDot, _newWeapon_Musket_redDot,
                          _newWeapon_MachineGun_redDot, _newWeapon_Sniper_redDot, _upgradeWeapon_handGun_redDot,
                          _upgradeWeapon_Musket_redDot, _upgradeWeapon_MachineGun_redDot, _upgradeWeapon_Sniper_redDot,
                          _btn_close)

private:
    void OnTypeToggleOn(WeaponType type);
    void CheckAllBadges();
    void CheckUpgradeBadges();
    void OnWeaponUnlock(const BaseEventArgs& args);
    void OnWeaponUpgrade(const BaseEventArgs& args);
    bool OpenedAsWindow() const;
    static bool HasToggle(WeaponType type);

    WeaponType _currentType = WeaponType::Handgun;
    std::vector<std::shared_ptr<WeaponData>> _currentWeaponList;
    ArcadeFramework::TimerEventHandle _guideTimer;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
