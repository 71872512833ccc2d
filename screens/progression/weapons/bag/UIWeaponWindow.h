#pragma once

#include "core/events/EventDispatcher.h"
#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Prefab;
class RectTransform;
class SkeletonGraphic;
class Slider;
class Sprite;
class Toggle;
class Transform;
} // namespace engine
namespace UIFramework {
class RedDotItem;
}
namespace Tarnwood {
class UIFxFingerClick;
}
class MyButton;
class MyText;
class MyTMP;
class ScrollRectEx;

namespace Tarnwood {

class UIWeaponUpgradePanel;

/// The older weapon bag window (template "Prefabs/UI/UIWeaponWindow/UIWeaponWindow"): the selected weapon's name,
/// power, stars, description, use and best stage types; four kind toggles (the third lists the machine guns) with a
/// new badge and an upgrade badge each; the recycling list of weapon cells; equip, upgrade and get-pieces buttons;
/// and the attribute upgrade panel, which slides up from below. The weapon tab uses UIWeaponWindow_New instead; this
/// window is opened only by name:
///
///     ui->OpenWindow<UIWeaponWindow>(UIWeaponWindow::kPrefabPath, std::any(true), false, false, false);
///
/// A boxed true opens the upgrade panel once the window has finished opening. The buttons to unlock with pieces,
/// money or gold and the developer button have no action in this window.
class UIWeaponWindow : public UIWindow
{
public:
    /// The window's template.
    static constexpr const char* kPrefabPath = "Prefabs/UI/UIWeaponWindow/UIWeaponWindow";
    /// Where the upgrade panel waits below the screen.
    static constexpr float kPanelParkedY = -1200.0f;
    /// Seconds of real time after an opening before a tutorial step points at its control.
    static constexpr float kGuideDelay = 0.1f;
    /// Seconds of real time after a main-quest hint opened the panel before it points at the attribute.
    static constexpr float kMainTaskPanelDelay = 0.5f;

    /// The selected weapon.
    engine::Ref<MyText> _powerText;
    engine::Ref<MyTMP> _nameText;
    std::vector<engine::Ref<engine::SkeletonGraphic>> _stars;
    engine::Ref<engine::SkeletonGraphic> _upAnim;
    engine::Ref<engine::GameObject> _descBgGo;
    engine::Ref<MyTMP> _descBgText;
    engine::Ref<engine::GameObject> _useBgGo;
    engine::Ref<MyTMP> _useBgText;
    engine::Ref<engine::Image> _stageTypeImg_1;
    engine::Ref<engine::Image> _stageTypeImg_2;
    /// Attribute bars of the template, not filled by this window.
    engine::Ref<engine::Slider> _attackSlider;
    engine::Ref<MyTMP> _attackText;
    engine::Ref<engine::Slider> _speedSlider;
    engine::Ref<MyTMP> _speedText;
    engine::Ref<engine::Slider> _battleSlider;
    engine::Ref<MyTMP> _battleText;
    engine::Ref<engine::Slider> _timeSlider;
    engine::Ref<MyTMP> _timeText;
    engine::Ref<engine::Slider> _criSlider;
    engine::Ref<MyTMP> _criText;
    engine::Ref<engine::Slider> _criDamageSlider;
    engine::Ref<MyTMP> _criDamageText;
    std::shared_ptr<engine::Sprite> _lightStar;
    std::shared_ptr<engine::Sprite> _dimStar;
    /// The window.
    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<MyButton> _backBtn;
    /// The parent of the upgrade panel.
    engine::Ref<engine::RectTransform> _down;
    engine::Ref<MyTMP> _coinText;
    /// The kind toggles (the shotgun toggle lists the machine guns) and their badges: new (sways), upgrade (bounces).
    engine::Ref<engine::Toggle> _handgunToggle;
    engine::Ref<engine::Toggle> _musketToggle;
    engine::Ref<engine::Toggle> _shotgunToggle;
    engine::Ref<engine::Toggle> _sniperToggle;
    engine::Ref<engine::GameObject> _handgunRedDot;
    engine::Ref<engine::GameObject> _musketRedDot;
    engine::Ref<engine::GameObject> _shotgunRedDot;
    engine::Ref<engine::GameObject> _sniperRedDot;
    engine::Ref<UIFramework::RedDotItem> _handgunRedDot2;
    engine::Ref<UIFramework::RedDotItem> _musketRedDot2;
    engine::Ref<UIFramework::RedDotItem> _shotgunRedDot2;
    engine::Ref<UIFramework::RedDotItem> _sniperRedDot2;
    /// The list of weapon cells.
    engine::Ref<ScrollRectEx> _weaponScrollEx;
    /// The buttons.
    engine::Ref<MyButton> _equipBtn;
    engine::Ref<MyButton> _hadEquipBtn;
    engine::Ref<MyButton> _upgradeBtn;
    engine::Ref<MyButton> _devBtn;
    engine::Ref<MyButton> _gainMatBtn;
    engine::Ref<MyButton> _unlockBtn;
    engine::Ref<MyButton> _unlockBtn_money;
    engine::Ref<MyButton> _unlockBtn_gold;
    /// Pieces of the template, not filled by this window.
    engine::Ref<engine::GameObject> _upgradeBtn_RedDot;
    engine::Ref<engine::GameObject> _devBtn_RedDot;
    engine::Ref<engine::GameObject> _unlockBtn_RedDot;
    engine::Ref<engine::Image> _devBtnImg;
    engine::Ref<engine::GameObject> _unlockGo;
    engine::Ref<engine::GameObject> _lockGo;
    engine::Ref<engine::Image> _priceImg_lock;
    engine::Ref<MyTMP> _priceText_piece;
    engine::Ref<MyTMP> _priceText_piece_unlock;
    engine::Ref<MyTMP> _priceText_money;
    engine::Ref<MyTMP> _priceText_gold;
    engine::Ref<MyTMP> _pieceCountText;
    /// The upgrade panel's template.
    std::shared_ptr<engine::Prefab> _upgradePanelGo;

    /// Binds the buttons, toggles and events, and starts the badges' animations.
    void Awake() override;
    /// The back key.
    void Update() override;
    /// Ends the tutorial timers and takes the spotlight off the window's controls.
    void OnDisable() override;
    /// Ends the subscriptions and the animations.
    void OnDestroy() override;
    /// A boxed bool asks for the upgrade panel once the window has opened; the header of the equipped weapon, the
    /// list of its kind, the tutorial.
    void InitWindow(const std::any& arg) override;

    /// The header for the equipped normal weapon.
    void InitAtt();
    /// Name, power and stars of weapon `id`.
    void InitAttById(int id);
    /// Star i shows "idle" below `curStar`, else "empty".
    void InitCurStarGo(int curStar);
    /// Turns on the toggle of the equipped weapon's kind (its handler runs when it is on already) and parks the
    /// upgrade panel below the screen.
    void InitDown();
    void OnHandgunToggleChanged(bool isOn);
    void OnMusketToggleChanged(bool isOn);
    void OnShotgunToggleChanged(bool isOn);
    void OnSniperToggleChanged(bool isOn);
    /// Lists the kind's weapons and selects the equipped normal weapon when listed, else the first.
    void OnToggleChanged(WeaponType type);
    /// Header and description of the selected weapon (select and unlock events).
    void OnWeaponSelect(const BaseEventArgs& args);
    /// Description, use text and best stage types of weapon `id`.
    void InitWeaponDesc(int id);
    /// Keeps a selected id carried by the event; equip button for an owned weapon, equipped mark for a weapon in a
    /// slot.
    void OnWinSelect(const BaseEventArgs& args);
    /// After an attribute upgrade: the header, the upgrade badges and the flourish (for a critical-hit upgrade the new
    /// star lights up first).
    void UpgradeAtt(const BaseEventArgs& args);
    /// The level-up flourish, then its idle loop.
    void PlayUpAnim();
    /// Checks the four upgrade badges.
    void InitRedDot2();
    /// Equips the selected weapon when it is owned.
    void OnEquipBtnClick();
    /// Slides up the upgrade panel for the selected weapon when it is owned (ending step 104).
    void OnUpgradeBtnClick();
    /// Closes and sends the player to the shop's chests.
    void OnGainMatBtnClick();
    /// Shop jumps to a currency (bound to no control).
    void OnMoneyAddBtnClick();
    void OnGoldAddBtnClick();
    void OnGearAddBtnClick();
    /// Opens the lobby settings.
    void OnSettingBtnClick();
    void OnBackBtnClick();
    /// Nothing.
    void OnUnlockBtnClick() {}
    void OnUnlockMoneyBtnClick() {}
    void OnUnlockGoldBtnClick() {}
    void OnDevBtnClick() {}
    void OnWeaponEquip(const BaseEventArgs&) {}
    void OnWeaponSelectDown() {}
    void InitRedDot() {}
    void InitDownBtnActive() {}
    void InitUnlockBtnRedDot() {}

    /// The tutorial 0.1 s later: step 104 at the upgrade button until 105 is complete, else step 202 at the musket
    /// toggle once 201 is complete.
    void InitGuide();
    /// After step 203: step 204 at the money unlock button.
    void OnGuideEnd(const BaseEventArgs& args);
    /// Ends step 104 at the upgrade button.
    void OnWeaponBtnGuideClick();
    /// Ends step 202 at the musket toggle when it is shown.
    void OnToggleBtnGuideClick();
    /// Ends step 204 at the money unlock button when it is shown.
    void OnUnlockBtnGuideClick();
    /// The main quest's hint: the quest's weapon selected, with the unlock buttons or the upgrade panel pointed at.
    void InitMainTask();
    /// Once per window: the finger and the highlight on the first unlock button shown.
    void MainTaskPlayToggle();

    /// The weapon in the header.
    int CurId() const { return _curId; }
    /// The id the last select event carried.
    int SelectWeaponId() const { return _selectWeaponId; }
    /// The upgrade panel, once made.
    UIWeaponUpgradePanel* UpPanel() const { return _upPanel.Get(); }
    bool IsCloseWin() const { return _isCloseWin; }
    /// The badges' animations, in the order handgun, musket, shotgun toggle, sniper.
    const std::array<engine::tween::Sequence, 4>& UpBadgeAnimations() const { return _upBadges; }
    const std::array<engine::tween::Sequence, 4>& NewBadgeAnimations() const { return _newBadges; }

    ENGINE_FIELDS_DERIVED(UIWeaponWindow, UIWindow, _powerText, _nameText, _stars, _upAnim, _descBgGo, _descBgText,
                          _useBgGo, _useBgText, _stageTypeImg_1, _stageTypeImg_2, _attackSlider, _attackText,
                          _speedSlider, _speedText, _battleSlider, _battleText, _timeSlider, _timeText, _criSlider,
                          _criText, _criDamageSlider, _criDamageText, _lightStar, _dimStar, _bgRect, _backBtn, _down,
                          _coinText, _handgunToggle, _musketToggle, _shotgunToggle, _sniperToggle, _handgunRedDot,
                          _musketRedDot, _shotgunRedDot, _sniperRedDot, _handgunRedDot2, _musketRedDot2,
                          _shotgunRedDot2, _sniperRedDot2, _weaponScrollEx, _equipBtn, _hadEquipBtn, _upgradeBtn,
                          _devBtn, _gainMatBtn, _unlockBtn, _unlockBtn_money, _unlockBtn_gold, _upgradeBtn_RedDot,
                          _devBtn_RedDot, _unlockBtn_RedDot, _devBtnImg, _unlockGo, _lockGo, _priceImg_lock,
                          _priceText_piece, _priceText_piece_unlock, _priceText_money, _priceText_gold, _pieceCountText,
                          _upgradePanelGo)

private:
    void AfterOpened();
    void EndGuides();
    void RefreshSelection();
    void PointAt(engine::Transform* control, GuideType step, float maskSize);
    void JumpShop(GoodsType type);
    void SelectKind(WeaponType type);
    std::vector<MyButton*> UnlockButtons() const;

    int _curId = 0;
    bool _needOpenUpgrade = false;
    bool _isCloseWin = false;
    int _viewCount = 0;
    int _selectWeaponId = 0;
    engine::Ref<UIWeaponUpgradePanel> _upPanel;
    bool _isFirst = false;
    bool _mainTaskPlayed = false;
    engine::Ref<UIFxFingerClick> _fingerClick;
    std::array<engine::tween::Sequence, 4> _upBadges;
    std::array<engine::tween::Sequence, 4> _newBadges;
    ArcadeFramework::TimerEventHandle _guideTimer;
    ArcadeFramework::TimerEventHandle _mainTaskTimer;
};

/// An empty behaviour of the older weapon screens: it has no hooks and nothing references it.
class UINewWeaponWindow : public engine::Behaviour
{
public:
    ENGINE_FIELDS_INHERIT(UINewWeaponWindow, engine::Behaviour)
};

} // namespace Tarnwood
