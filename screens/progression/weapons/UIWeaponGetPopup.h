#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class Image;
class RectTransform;
class Slider;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// The popup that announces a weapon the player has just obtained (template
/// "Prefabs/UI/UIWeaponGetPopup/UIWeaponGetPopup"): its big icon, its name and four attribute bars (damage, total
/// ammunition, clip size, crit chance), an equip button and a close button. The caller unlocks the weapon first,
/// then in the same frame:
///
///     auto* popup = UIController::Instance()->OpenWindow<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str(),
///                                                                           std::any(), false, false, false);
///     if (popup != nullptr) popup->InitAttById(weaponId, {});
///
/// Each opening replaces the weapon and the callback. The popup carries tutorial step 205 on its equip button.
class UIWeaponGetPopup : public UIWindow
{
public:
    /// Seconds of real time after opening before step 205 points at the equip button.
    static constexpr float kGuideDelay = 0.5f;

    /// The panel that scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// Close.
    engine::Ref<MyButton> _closeBtn;
    /// Equip, then close.
    engine::Ref<MyButton> _equipBtn;
    /// The weapon's name.
    engine::Ref<MyTMP> _nameText;
    /// The weapon's big icon, at its native size.
    engine::Ref<engine::Image> _icon;
    /// Damage.
    engine::Ref<engine::Slider> _attackSlider;
    engine::Ref<MyTMP> _attackText;
    /// Total ammunition.
    engine::Ref<engine::Slider> _speedSlider;
    engine::Ref<MyTMP> _speedText;
    /// Clip size.
    engine::Ref<engine::Slider> _battleSlider;
    engine::Ref<MyTMP> _battleText;
    /// Crit chance.
    engine::Ref<engine::Slider> _criSlider;
    engine::Ref<MyTMP> _criText;

    /// Opens the popup over the current page and shows weapon `id` in it, with no close callback; null when no page
    /// is open.
    static UIWeaponGetPopup* Present(int id);

    /// Adds the panel's scale-in, binds the buttons and plays the weapon sound again when the popup has opened.
    void Awake() override;
    /// Clears the closing flag, arms the tutorial step and plays the weapon sound.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Ends the tutorial timer and forgets the callback.
    void OnDestroy() override;

    /// Shows weapon `id` and keeps `closeCallback` for the close. An id the weapon collection does not know is
    /// logged and the popup closes at once, still calling `closeCallback`, so a caller waiting on it goes on.
    void InitAttById(int id, engine::Action<> closeCallback);
    /// Equips the weapon, closes the popup, then plays the equip sound.
    void OnEquipBtnClick();
    /// Ends the tutorial step, closes the popup, then calls the close callback.
    void OnCloseBtnClick();

    /// The weapon shown.
    int CurId() const { return _curId; }
    /// Closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIWeaponGetPopup, UIWindow, _bgImgRect, _closeBtn, _equipBtn, _nameText, _icon, _attackSlider,
                          _attackText, _speedSlider, _speedText, _battleSlider, _battleText, _criSlider, _criText)

private:
    void InitGuide();
    void OnBtnGuideClick();
    void PlayGetSound();

    engine::Action<> _closeCallback;
    int _curId = 0;
    bool _isCloseWin = false;
    ArcadeFramework::TimerEventHandle _guideTimer;
};

} // namespace Tarnwood
