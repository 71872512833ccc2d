#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "screens/progression/weapons/UIProcessView.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class SkeletonGraphic;
class Sprite;
class TmpText;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class WeaponData;

/// Which conditions of unlocking a weapon hold (flags).
enum class WeaponUnlockConditionType : int32_t
{
    None = 0,
    Chapter = 1,
    Money = 2,
    Gold = 4,
    Piece = 8,
};
ENGINE_ENUM_NAMES(WeaponUnlockConditionType, None, Chapter, Money, Gold, Piece)

/// One weapon in full (template "Prefabs/UI/UIWeaponDetailWindow/UIWeaponDetailWindow"): name, level, power, big
/// icon, the pieces towards the next level or towards unlocking, the four attributes with the next level's gain,
/// and one of two button areas: equip and level up (with money, or with an advert when money is short, or get
/// pieces in the shop) for an owned weapon; unlock with pieces, buy with money or gold, or go where the weapon is
/// earned for a locked one. Open it with the weapon (OpenFor below). The window stays open after a level-up and
/// closes itself after an unlock, an equip or a jump.
class UIWeaponDetailWindow : public UIWindow
{
public:
    /// The advert placement of the level-up for an advert.
    static constexpr const char* kAdPlacement = "UIWeaponDatailWindow";

    /// The panel that scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _btn_close;
    /// The weapon's name.
    engine::Ref<MyTMP> _text_name;
    /// The weapon's big icon.
    engine::Ref<engine::Image> _icon;
    /// The power of the current level.
    engine::Ref<engine::TmpText> _text_power;
    /// The level.
    engine::Ref<engine::TmpText> _text_lv;
    /// The level-up effect ("start").
    engine::Ref<engine::SkeletonGraphic> _upgradeAnim;
    /// Pieces towards the next level.
    engine::Ref<engine::GameObject> _node_pieceProcess_unlocked;
    engine::Ref<engine::TmpText> _text_pieceProcess_unlocked;
    engine::Ref<engine::Image> _img_pieceProcess_unlocked;
    /// The max mark, in place of the piece text at the top level.
    engine::Ref<engine::GameObject> _node_maxText;
    /// Marks that a level-up is possible.
    engine::Ref<engine::GameObject> _img_arrow;
    /// Pieces towards unlocking.
    engine::Ref<engine::GameObject> _node_pieceProcess_locked;
    engine::Ref<engine::TmpText> _text_pieceProcess_locked;
    engine::Ref<engine::Image> _img_pieceProcess_locked;
    /// The attribute bars and their values.
    UIProcessView _process_damage;
    UIProcessView _process_totalBullet;
    UIProcessView _process_clipSize;
    UIProcessView _process_critChance;
    engine::Ref<engine::TmpText> _text_damageValue;
    engine::Ref<engine::TmpText> _text_totalBulletValue;
    engine::Ref<engine::TmpText> _text_clipSizeValue;
    engine::Ref<engine::TmpText> _text_critChanceValue;
    /// The equip area; the grey button only marks an equipped weapon.
    engine::Ref<engine::GameObject> _node_equip;
    engine::Ref<MyButton> _btn_equip;
    engine::Ref<MyButton> _btn_equip_gray;
    /// The level-up area: with money, with an advert instead of money, get pieces, the max mark.
    engine::Ref<engine::GameObject> _node_upgrade;
    engine::Ref<MyButton> _btn_upgrade;
    engine::Ref<MyButton> _btn_upgrade_ad;
    engine::Ref<MyButton> _btn_upgrade_getCard;
    engine::Ref<MyButton> _btn_upgrade_max;
    /// The money the level-up costs, on the two level-up buttons.
    engine::Ref<engine::TmpText> _text_upgradeCost;
    engine::Ref<engine::TmpText> _text_upgradeCost_ad;
    /// The unlock area: with pieces, with money or gold, by the weapon's get way.
    engine::Ref<engine::GameObject> _node_unlock;
    engine::Ref<MyButton> _btn_unlock;
    engine::Ref<MyButton> _btn_unlock_buy;
    engine::Ref<MyButton> _btn_unlock_get;
    /// The price on the buy button, and its currency's icon.
    engine::Ref<engine::TmpText> _text_unlockCost;
    engine::Ref<engine::Image> _img_unlockCoin;
    /// The way to get the weapon, on the get button.
    engine::Ref<MyTMP> _text_getWay;
    /// The faces of the two unlock buttons.
    engine::Ref<engine::Image> _img_unlockBtn;
    engine::Ref<engine::Image> _img_unlockBtn_buy;
    /// The labels of the two unlock buttons: dark on the enabled face, white on the disabled one.
    engine::Ref<engine::TmpText> _text_unlockBtn;
    engine::Ref<engine::TmpText> _text_unlockBtn_buy;
    /// The disabled and the enabled face.
    std::shared_ptr<engine::Sprite> _sprite_gray;
    std::shared_ptr<engine::Sprite> _sprite_yellow;

    /// Opens the window over the current page with `data` (nothing without a weapon).
    static UIWeaponDetailWindow* OpenFor(const std::shared_ptr<WeaponData>& data);

    /// Adds the panel's scale-in and binds the buttons.
    void Awake() override;
    /// Closes a window opened without a weapon; the back key.
    void Update() override;
    /// Shows the weapon given as a std::shared_ptr<WeaponData>, selects it and plays the open sound; any other
    /// argument is logged and the window closes at once.
    void InitWindow(const std::any& arg) override;

    void InitBaseInfo();
    /// The piece areas: towards unlocking for a locked weapon, towards the next level for an owned one.
    void UpdatePieceInfo();
    /// Level and power, then the attributes.
    void UpdateLevelInfo();
    /// The attribute bars and values, with the next level's gain for an owned weapon below the top.
    void UpdateAttributeInfo();
    /// The button areas for the weapon's state.
    void InitBtns();
    void UpdateWeaponEquipBtns();
    void UpdateWeaponUpgradeBtns();
    void UpdateWeaponUnlockBtns();

    void OnCloseBtnClick();
    /// Equips the weapon, closes, plays the equip sound.
    void OnEquipBtnClick();
    /// Unlocks with pieces when the chapter and the pieces allow, else the tip of the failing condition.
    void OnUnlockBtnClick();
    /// Buys with money or gold when the chapter and the balance allow, else the tip of the failing condition.
    void OnBuyUnlockBtnClick();
    /// Closes and opens the screen where the weapon is earned (nothing for a weapon without one).
    void OnGetBtnClick();
    /// Levels up with money.
    void OnUpgradeBtnClick();
    /// Levels up after an advert, without money.
    void OnAdUpgradeBtnClick();
    /// Closes and sends the player to the shop's chests.
    void OnGetCardBtnClick();
    /// Levels up (paying money unless `isAd`) when the shown button offers it, then shows the new level with the
    /// effect and the sound.
    void UpdateWeapon(bool isAd);
    /// Closes the window.
    void CloseWindow();

    /// The weapon shown (null when the window was opened without one).
    const std::shared_ptr<WeaponData>& Data() const { return _data; }
    /// The unlock conditions that held at the last refresh.
    WeaponUnlockConditionType AchieveConditions() const { return _achieveConditions; }
    /// Closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIWeaponDetailWindow, UIWindow, _bgImgRect, _btn_close, _text_name, _icon, _text_power,
                          _text_lv, _upgradeAnim, _node_pieceProcess_unlocked, _text_pieceProcess_unlocked,
                          _img_pieceProcess_unlocked, _node_maxText, _img_arrow, _node_pieceProcess_locked,
                          _text_pieceProcess_locked, _img_pieceProcess_locked, _process_damage, _process_totalBullet,
                          _process_clipSize, _process_critChance, _text_damageValue, _text_totalBulletValue,
                          _text_clipSizeValue, _text_critChanceValue, _node_equip, _btn_equip, _btn_equip_gray,
                          _node_upgrade, _btn_upgrade, _btn_upgrade_ad, _btn_upgrade_getCard, _btn_upgrade_max,
                          _text_upgradeCost, _text_upgradeCost_ad, _node_unlock, _btn_unlock, _btn_unlock_buy,
                          _btn_unlock_get, _text_unlockCost, _img_unlockCoin, _text_getWay, _img_unlockBtn,
                          _img_unlockBtn_buy, _text_unlockBtn, _text_unlockBtn_buy, _sprite_gray, _sprite_yellow)

private:
    /// An unlock button's face: yellow with a dark label when `enabled`, else grey with a white one.
    void SetFace(const engine::Ref<engine::Image>& face, const engine::Ref<engine::TmpText>& label, bool enabled) const;
    bool Has(WeaponUnlockConditionType flag) const;
    void Add(WeaponUnlockConditionType flag);
    /// Which level-up the buttons offer now: with money (false) or with an advert (true); none when the weapon
    /// cannot level up.
    bool CanUpgrade(bool isAd) const;
    void OnUnlockWeapon(int weaponId);
    void ShowTip(int textId) const;

    std::shared_ptr<WeaponData> _data;
    WeaponUnlockConditionType _achieveConditions = WeaponUnlockConditionType::None;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
