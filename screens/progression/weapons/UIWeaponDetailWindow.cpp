/*
 * Shows one weapon in full and carries out its equip, unlock and level-up. InitWindow takes the
 * weapon from the opening argument, draws the information and lets InitBtns choose between the
 * owned and the locked button groups. The tap handlers test the conditions again before they act,
 * then either close the window or, for a level-up, redraw it from the same `_data`. `_isCloseWin`
 * is shared by them all: once it is set, taps and Update do nothing more until the next
 * InitWindow.
 */
#include "screens/progression/weapons/UIWeaponDetailWindow.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "game/services/Analytics.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Get.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/AssetHelper.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Tarnwood {

using Foundation::Long2;

namespace {

// Runs during static initialisation and ties the class to this name, with UIWindow as its base.
const auto kRegistration = engine::RegisterComponent<UIWeaponDetailWindow, UIWindow>("Tarnwood.UIWeaponDetailWindow");

/// Tip while the balance or the pieces are short.
constexpr int kShortTipId = 50;
/// Tip while the player's chapter is below the weapon's.
constexpr int kChapterTipId = 214;

void SetShown(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

void SetShown(const engine::Ref<MyButton>& button, bool shown)
{
    if (MyButton* target = button.Get()) {
        target->GetGameObject()->SetActive(shown);
    }
}

void SetText(const engine::Ref<engine::TmpText>& label, const std::string& text)
{
    if (engine::TmpText* target = label.Get()) {
        target->SetText(text);
    }
}

void Bind(const engine::Ref<MyButton>& button, engine::Action<> handler)
{
    if (MyButton* target = button.Get()) {
        target->onClick.Add(std::move(handler));
    }
}

Long2 Amount(const std::string& text)
{
    // An empty price text counts as a cost of zero and is not handed to the Long2 parser.
    return text.empty() ? Long2::zero : Long2(text);
}

/// The digits after the decimal point of `value` as the window writes it (none for a written exponent).
int Decimals(float value)
{
    // Counted on the written text and not on the number, so the result matches what the player
    // sees: "44.7" gives 1 and "0.125" gives 3.
    const std::string text = engine::Format("{0}", value);
    const size_t point = text.find('.');
    return point == std::string::npos || text.find_first_of("eE") != std::string::npos
               ? 0
               : static_cast<int>(text.size() - point - 1);
}

/// `next - value`. A float difference is rounded to the decimals of the two values, so that 44.7 over 39.5 gains
/// 5.2 and not the 5.200001 the float subtraction leaves.
template <class T> T Gain(T value, T next)
{
    if constexpr (std::is_floating_point_v<T>) {
        // The finer of the two values sets the scale. For 39.5 and 44.7 it is 10: the difference
        // times 10 rounds to 52, and 52 / 10 is 5.2. The subtraction runs in double to keep the
        // float error small before rounding.
        const double scale = std::pow(10.0, std::max(Decimals(value), Decimals(next)));
        return static_cast<T>(std::round((static_cast<double>(next) - static_cast<double>(value)) * scale) / scale);
    } else {
        return next - value;
    }
}

/// "value" (with `unit`), followed by the next level's gain in green when there is one.
template <class T> std::string WithGain(T value, T next, bool showGain, const char* unit)
{
    std::string text = engine::Format("{0}", value) + unit;
    const T gain = Gain(value, next);
    // A gain of zero or less adds nothing, so an attribute that stays level shows its value alone.
    // With 39.5, 44.7 and no unit the result is "39.5<color=#24FF00>+5.2</color>".
    if (showGain && gain > T{}) {
        text += "<color=#24FF00>+" + engine::Format("{0}", gain) + unit + "</color>";
    }
    return text;
}

} // namespace

// Opens the window with the weapon packed as a `std::shared_ptr<WeaponData>`, the exact type
// InitWindow casts back to. Returns null, without opening anything, when there is no weapon or no
// UI controller.
UIWeaponDetailWindow* UIWeaponDetailWindow::OpenFor(const std::shared_ptr<WeaponData>& data)
{
    UIController* ui = UIController::Instance();
    if (data == nullptr || ui == nullptr) {
        return nullptr;
    }
    return ui->OpenWindow<UIWeaponDetailWindow>(UIPrefabPath::UI_WeaponDetailWindow.str(), std::any(data), false, false,
                                                false);
}

// Handlers and the opening animation are appended to lists, so they belong here and not in
// InitWindow, where a repeated opening of the same instance would add them again and run each tap
// twice.
void UIWeaponDetailWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    Bind(_btn_close, engine::Action<>(this, &UIWeaponDetailWindow::OnCloseBtnClick));
    Bind(_btn_equip, engine::Action<>(this, &UIWeaponDetailWindow::OnEquipBtnClick));
    Bind(_btn_unlock, engine::Action<>(this, &UIWeaponDetailWindow::OnUnlockBtnClick));
    Bind(_btn_unlock_buy, engine::Action<>(this, &UIWeaponDetailWindow::OnBuyUnlockBtnClick));
    Bind(_btn_unlock_get, engine::Action<>(this, &UIWeaponDetailWindow::OnGetBtnClick));
    Bind(_btn_upgrade, engine::Action<>(this, &UIWeaponDetailWindow::OnUpgradeBtnClick));
    Bind(_btn_upgrade_getCard, engine::Action<>(this, &UIWeaponDetailWindow::OnGetCardBtnClick));
    Bind(_btn_upgrade_ad, engine::Action<>(this, &UIWeaponDetailWindow::OnAdUpgradeBtnClick));
}

void UIWeaponDetailWindow::Update()
{
    // Without this check a window that is on its way out would call CloseWindow, with its sound,
    // again on each frame.
    if (_isCloseWin) {
        return;
    }
    // Closed here rather than in InitWindow, which runs before the opening that would undo the close.
    if (_data == nullptr || WindowBackKey::Pressed(this)) {
        CloseWindow();
    }
}

void UIWeaponDetailWindow::InitWindow(const std::any& arg)
{
    // Cleared first, because an instance that is opened again would otherwise keep the flag from
    // its last close and ignore every tap.
    _isCloseWin = false;
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing. The type must match exactly; a pointer to const WeaponData would not be
    // accepted.
    const auto* data = std::any_cast<std::shared_ptr<WeaponData>>(&arg);
    _data = data != nullptr ? *data : nullptr;
    if (_data == nullptr || _data->Config == nullptr) {
        engine::Log::Error("The weapon detail window was opened without a weapon of the table; it closes.");
        // Dropping the weapon is what makes Update close the window. It also gives the rest of the
        // class its rule: when `_data` is set, its Config was there at opening, which is why later
        // methods read Config without a check.
        _data = nullptr;
        return;
    }
    InitBaseInfo();
    UpdatePieceInfo();
    UpdateLevelInfo();
    UpdateAttributeInfo();
    InitBtns();
    // Reached only with a valid weapon, so a failed opening reports no selection.
    WeaponCtrl::Instance().OnWeaponSelected(_data->WeaponId);
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
}

void UIWeaponDetailWindow::InitBaseInfo()
{
    if (MyTMP* name = _text_name.Get()) {
        name->SetText(_data->Config->nameId);
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(WeaponCtrl::Instance().GetWeaponBigIcon(_data->WeaponId));
    }
}

// Picks one of three states: no piece bar for a weapon whose first unlock way is Other, the unlock
// cost while locked, and the next level's cost once owned. Each state sets both nodes, since the
// window can be redrawn after the weapon has changed. A locked weapon with 3 of 10 pieces shows
// "3/10" and a fill of 0.3.
void UIWeaponDetailWindow::UpdatePieceInfo()
{
    engine::GameObject* locked = _node_pieceProcess_locked.Get();
    engine::GameObject* unlocked = _node_pieceProcess_unlocked.Get();
    const int held = _data->CurrentPiece;
    if (_data->FirstUnlockWay == WeaponUnlockWay::Other) {
        SetShown(locked, false);
        SetShown(unlocked, false);
        return;
    }
    if (!_data->IsUnlocked) {
        SetShown(locked, true);
        SetShown(unlocked, false);
        SetText(_text_pieceProcess_locked, std::to_string(held) + "/" + std::to_string(_data->UnlockPieceCost));
        UIProcessView::SetFill(_img_pieceProcess_locked.Get(), static_cast<float>(held),
                               static_cast<float>(_data->UnlockPieceCost));
        return;
    }
    SetShown(locked, false);
    SetShown(unlocked, true);
    const bool max = _data->IsMaxLv;
    if (engine::TmpText* text = _text_pieceProcess_unlocked.Get()) {
        text->GetGameObject()->SetActive(!max);
    }
    SetShown(_node_maxText.Get(), max);
    const int cost = _data->UpgradeConfig != nullptr ? _data->UpgradeConfig->pieceCost : 0;
    if (max) {
        // At the top level there is no cost to measure against, so equal value and goal give a
        // full bar beside the max mark.
        UIProcessView::SetFill(_img_pieceProcess_unlocked.Get(), 1.0f, 1.0f);
    } else {
        SetText(_text_pieceProcess_unlocked, std::to_string(held) + "/" + std::to_string(cost));
        UIProcessView::SetFill(_img_pieceProcess_unlocked.Get(), static_cast<float>(held), static_cast<float>(cost));
    }
    // The row has to be tested as well: without one the cost is 0, and any number of pieces would
    // light the arrow. With a cost of 10 it shows from 10 pieces on.
    SetShown(_img_arrow.Get(), !max && _data->UpgradeConfig != nullptr && held >= cost);
}

void UIWeaponDetailWindow::UpdateLevelInfo()
{
    SetText(_text_lv, std::to_string(_data->Lv));
    // Without an upgrade row the power is blanked, so that no earlier number stays on screen.
    SetText(_text_power, _data->UpgradeConfig != nullptr ? std::to_string(_data->UpgradeConfig->power) : std::string());
    UpdateAttributeInfo();
}

void UIWeaponDetailWindow::UpdateAttributeInfo()
{
    const WeaponUpgradeConfig* cur = _data->UpgradeConfig.get();
    // Only an owned weapon below the top level has a next row. The shared pointer is held to the
    // end of the method because the bars and `to` below use the row without owning it.
    const std::shared_ptr<const WeaponUpgradeConfig> next =
        _data->IsUnlocked && !_data->IsMaxLv ? WeaponCtrl::Instance().GetNextUpgradeConfig(_data) : nullptr;
    // The bars must be passed in this order: damage, total bullets, clip size, crit chance.
    // ShowWeapon pairs them with values and scales by index alone.
    UIProcessView::ShowWeapon({&_process_damage, &_process_totalBullet, &_process_clipSize, &_process_critChance},
                              *_data, next.get());
    if (cur == nullptr) {
        for (const auto* label :
             {&_text_damageValue, &_text_totalBulletValue, &_text_clipSizeValue, &_text_critChanceValue}) {
            SetText(*label, std::string());
        }
        return;
    }
    // Locked, at the top level, or with no row for the next level: the values alone.
    const bool gain = next != nullptr;
    // Without a next row each value is compared with itself. The gain is then zero and `gain` is
    // false, so no green part is written and `next` is not dereferenced.
    const WeaponUpgradeConfig& to = gain ? *next : *cur;
    SetText(_text_damageValue, WithGain(cur->damageUINum, to.damageUINum, gain, ""));
    SetText(_text_totalBulletValue, WithGain(cur->ammoUINum, to.ammoUINum, gain, ""));
    SetText(_text_clipSizeValue, WithGain(cur->clipSizeUINum, to.clipSizeUINum, gain, ""));
    SetText(_text_critChanceValue, WithGain(cur->cri, to.cri, gain, "%"));
}

// Owned and locked weapons use separate nodes. Only the group being shown is refreshed, so the
// condition flags are rebuilt for locked weapons alone.
void UIWeaponDetailWindow::InitBtns()
{
    const bool owned = _data->IsUnlocked;
    SetShown(_node_equip.Get(), owned);
    SetShown(_node_upgrade.Get(), owned);
    SetShown(_node_unlock.Get(), !owned);
    if (owned) {
        UpdateWeaponEquipBtns();
        UpdateWeaponUpgradeBtns();
    } else {
        UpdateWeaponUnlockBtns();
    }
}

void UIWeaponDetailWindow::UpdateWeaponEquipBtns()
{
    // Weapons are equipped per weapon type, so the comparison is with the one in this weapon's own
    // slot. Ids are compared rather than pointers, and an empty slot counts as not equipped.
    const std::shared_ptr<WeaponData> equipped = WeaponCtrl::Instance().GetEquipedWeaponData(_data->Config->weaponType);
    const bool isEquipped = equipped != nullptr && equipped->WeaponId == _data->WeaponId;
    SetShown(_btn_equip, !isEquipped);
    SetShown(_btn_equip_gray, isEquipped);
}

// Offers at most one way forward, tested in this order: top level, no upgrade row, pieces short,
// then money. Pieces come before money because an advert stands in for the money only. With a
// level costing 10 pieces and 500 money, 8 pieces show the get-card button whatever the balance;
// 10 pieces show the normal button at a balance of 500 and the advert button at 499.
void UIWeaponDetailWindow::UpdateWeaponUpgradeBtns()
{
    if (_data->IsMaxLv) {
        SetShown(_btn_upgrade_max, true);
        SetShown(_btn_upgrade, false);
        SetShown(_btn_upgrade_ad, false);
        SetShown(_btn_upgrade_getCard, false);
        return;
    }
    SetShown(_btn_upgrade_max, false);
    const WeaponUpgradeConfig* level = _data->UpgradeConfig.get();
    if (level == nullptr) {
        // No row for the level: no level-up is offered.
        SetShown(_btn_upgrade, false);
        SetShown(_btn_upgrade_ad, false);
        SetShown(_btn_upgrade_getCard, false);
        return;
    }
    const Long2 cost = Amount(level->moneyCost);
    const bool money = PlayerMgr::Instance().IsEnoughCoin(CoinType::money, cost);
    const bool piecesShort = _data->CurrentPiece < level->pieceCost;
    SetShown(_btn_upgrade_getCard, piecesShort);
    if (piecesShort) {
        SetShown(_btn_upgrade, false);
        SetShown(_btn_upgrade_ad, false);
        return;
    }
    SetShown(_btn_upgrade, money);
    SetShown(_btn_upgrade_ad, !money);
    // Each button has its own cost label, and only the visible one's is written.
    SetText(money ? _text_upgradeCost : _text_upgradeCost_ad, Long2Tools::ToString(cost, 0));
}

// Draws the button of the weapon's first unlock way and records in `_achieveConditions` which
// conditions hold. The unlock taps call it again and then read those flags, so drawing and
// deciding rest on one set of checks.
void UIWeaponDetailWindow::UpdateWeaponUnlockBtns()
{
    // Emptied before anything is added; a flag left from an earlier call would let a tap through
    // on a condition that no longer holds.
    _achieveConditions = WeaponUnlockConditionType::None;
    const bool chapter = _data->CheckChapterCondition();
    if (chapter) {
        Add(WeaponUnlockConditionType::Chapter);
    }
    SetShown(_btn_unlock, false);
    SetShown(_btn_unlock_buy, false);
    SetShown(_btn_unlock_get, false);
    PlayerMgr& player = PlayerMgr::Instance();
    switch (_data->FirstUnlockWay) {
    case WeaponUnlockWay::Gold:
    case WeaponUnlockWay::Money: {
        const bool gold = _data->FirstUnlockWay == WeaponUnlockWay::Gold;
        const Long2& price = gold ? _data->UnlockGoldCost : _data->UnlockMoneyCost;
        const CoinType coin = gold ? CoinType::gold : CoinType::money;
        SetShown(_btn_unlock_buy, true);
        const bool enough = player.IsEnoughCoin(coin, price);
        if (enough) {
            Add(gold ? WeaponUnlockConditionType::Gold : WeaponUnlockConditionType::Money);
        }
        // The face needs both conditions, while the price colour below follows the balance alone.
        // A grey button with a white price therefore means that only the chapter is missing.
        SetFace(_img_unlockBtn_buy, _text_unlockBtn_buy, chapter && enough);
        if (engine::Image* icon = _img_unlockCoin.Get()) {
            icon->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::coinTypePath + engine::EnumToString(coin)));
        }
        SetText(_text_unlockCost, std::string("<color=#") + (enough ? "FFFFFF" : "FE0000") + ">" +
                                      Long2Tools::ToString(price, 0) + "</color>");
        break;
    }
    case WeaponUnlockWay::Piece: {
        SetShown(_btn_unlock, true);
        const bool pieces = _data->CurrentPiece >= _data->UnlockPieceCost;
        if (pieces) {
            Add(WeaponUnlockConditionType::Piece);
        }
        SetFace(_img_unlockBtn, _text_unlockBtn, chapter && pieces);
        break;
    }
    // Ways without a price or piece cost end here: the button shows how to get the weapon, and no
    // flag beyond Chapter is added.
    default:
        SetShown(_btn_unlock_get, true);
        if (MyTMP* way = _text_getWay.Get()) {
            way->SetText(_data->Config->getWayNameId);
        }
        break;
    }
}

// Changes only the look. A grey button still takes taps, which is how the player gets the tip
// about the failing condition.
void UIWeaponDetailWindow::SetFace(const engine::Ref<engine::Image>& face, const engine::Ref<engine::TmpText>& label,
                                   bool enabled) const
{
    if (engine::Image* image = face.Get()) {
        image->SetSprite(enabled ? _sprite_yellow : _sprite_gray);
    }
    if (engine::TmpText* text = label.Get()) {
        // The accent's text colour #2A1A00 on the yellow face, primary white on the grey.
        text->SetColor(enabled ? engine::Color(0x2A / 255.0f, 0x1A / 255.0f, 0.0f) : engine::Color::white);
    }
}

bool UIWeaponDetailWindow::Has(WeaponUnlockConditionType flag) const
{
    // The enum is used as a bit set, so each condition needs a bit of its own. Converting to
    // int32_t allows the bitwise operators on it.
    return (static_cast<int32_t>(_achieveConditions) & static_cast<int32_t>(flag)) != 0;
}

void UIWeaponDetailWindow::Add(WeaponUnlockConditionType flag)
{
    _achieveConditions =
        static_cast<WeaponUnlockConditionType>(static_cast<int32_t>(_achieveConditions) | static_cast<int32_t>(flag));
}

void UIWeaponDetailWindow::OnCloseBtnClick()
{
    CloseWindow();
}

void UIWeaponDetailWindow::CloseWindow()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIWeaponDetailWindow>();
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
    // Set even when there is no controller to close the window, so that the handlers and Update
    // stop acting from here on.
    _isCloseWin = true;
}

void UIWeaponDetailWindow::OnEquipBtnClick()
{
    if (_data == nullptr || _isCloseWin) {
        return;
    }
    WeaponCtrl::Instance().EquipWeapon(_data->WeaponId);
    CloseWindow();
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::equip.str(), false, 1.0f);
}

void UIWeaponDetailWindow::OnUnlockBtnClick()
{
    if (_data == nullptr || _isCloseWin || _data->IsUnlocked) {
        return;
    }
    // The balances may have changed since the face was drawn: decide on what holds now.
    UpdateWeaponUnlockBtns();
    if (!Has(WeaponUnlockConditionType::Chapter) || !Has(WeaponUnlockConditionType::Piece)) {
        // The chapter is reported first: with both conditions failing the player sees the chapter
        // tip, and the shortage tip appears only once the chapter is reached.
        ShowTip(Has(WeaponUnlockConditionType::Chapter) ? kShortTipId : kChapterTipId);
        return;
    }
    const int weaponId = _data->WeaponId;
    WeaponCtrl::Instance().UnlockWeapon(weaponId, WeaponUnlockWay::Piece);
    OnUnlockWeapon(weaponId);
}

void UIWeaponDetailWindow::OnBuyUnlockBtnClick()
{
    if (_data == nullptr || _isCloseWin || _data->IsUnlocked) {
        return;
    }
    // Refreshes the flags for the current balance before they are tested below.
    UpdateWeaponUnlockBtns();
    // Must name the currency that the refresh above checked, since that is the only currency flag
    // it can have added.
    const WeaponUnlockConditionType currency = _data->FirstUnlockWay == WeaponUnlockWay::Gold
                                                   ? WeaponUnlockConditionType::Gold
                                                   : WeaponUnlockConditionType::Money;
    if (!Has(WeaponUnlockConditionType::Chapter) || !Has(currency)) {
        ShowTip(Has(WeaponUnlockConditionType::Chapter) ? kShortTipId : kChapterTipId);
        return;
    }
    const int weaponId = _data->WeaponId;
    WeaponCtrl::Instance().UnlockWeapon(weaponId, _data->FirstUnlockWay);
    OnUnlockWeapon(weaponId);
}

// The shared last step of the piece and the currency unlock. The popup gets the weapon by id, so
// it does not depend on this window, which closes right after.
void UIWeaponDetailWindow::OnUnlockWeapon(int weaponId)
{
    UIWeaponGetPopup::Present(weaponId);
    CloseWindow();
}

void UIWeaponDetailWindow::OnGetBtnClick()
{
    // A weapon without a jump leaves the window open, because its button only states the way to
    // get it.
    if (_data == nullptr || _isCloseWin || _data->Config->jumpType == JumpType::None) {
        return;
    }
    const JumpType jump = _data->Config->jumpType;
    CloseWindow();
    UIFuncBtn_Weapon_Get::OpenJump(jump);
}

void UIWeaponDetailWindow::OnUpgradeBtnClick()
{
    UpdateWeapon(false);
}

void UIWeaponDetailWindow::OnAdUpgradeBtnClick()
{
    IAAMgr& adverts = IAAMgr::Instance();
    // The advert is started only when its level-up is on offer at this moment and a video is
    // loaded; otherwise the tap does nothing.
    if (_data == nullptr || _isCloseWin || !CanUpgrade(true) || !adverts.IsRewardLoaded()) {
        return;
    }
    // The window may be gone when the video ends. The callback therefore holds a Ref and looks the
    // window up again, where a captured `this` could dangle.
    const engine::Ref<UIWeaponDetailWindow> self(this);
    adverts.ShowRewardedVideo(
        kAdPlacement,
        [self](bool success) {
            UIWeaponDetailWindow* window = self.Get();
            if (!success || window == nullptr) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "upgradeweapon");
            // UpdateWeapon tests the closing flag and the offer once more, as both may have
            // changed while the video ran.
            window->UpdateWeapon(true);
        },
        false);
}

// Tells whether the level-up of one button is on offer. Ownership, a level below the top, an
// upgrade row and enough pieces are needed for both; money then decides, so the two never hold
// together. At a cost of 500 and a balance of 300, CanUpgrade(true) is true and CanUpgrade(false)
// is false.
bool UIWeaponDetailWindow::CanUpgrade(bool isAd) const
{
    if (_data == nullptr || !_data->IsUnlocked || _data->IsMaxLv || _data->UpgradeConfig == nullptr ||
        _data->CurrentPiece < _data->UpgradeConfig->pieceCost) {
        return false;
    }
    const bool money = PlayerMgr::Instance().IsEnoughCoin(CoinType::money, Amount(_data->UpgradeConfig->moneyCost));
    return isAd ? !money : money;
}

void UIWeaponDetailWindow::UpdateWeapon(bool isAd)
{
    if (_data == nullptr || _isCloseWin) {
        return;
    }
    // Only the level-up the visible button offers: with money when it is enough, with an advert when it is not.
    const bool offered = CanUpgrade(isAd);
    if (offered) {
        // The second argument is true for the level-up paid with money and false for the advert
        // one.
        WeaponCtrl::Instance().UpradeWeapon(_data, !isAd);
    }
    // Redrawn even when nothing was offered: the tap then came from a button that no longer fits
    // the balance or the pieces, and InitBtns replaces it with the right one.
    UpdatePieceInfo();
    UpdateLevelInfo();
    UpdateAttributeInfo();
    InitBtns();
    // The effect and the sound are kept for a level-up that was asked for.
    if (!offered) {
        return;
    }
    if (engine::SkeletonGraphic* effect = _upgradeAnim.Get()) {
        AssetHelper::PlayUIEffect(effect->GetGameObject(), {}, false);
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::upgrade.str(), false, 1.0f);
}

void UIWeaponDetailWindow::OnGetCardBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    // Closed before the event is sent, so this window no longer lies over the page that the jump
    // to the chest goods leads to.
    CloseWindow();
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Chest));
}

void UIWeaponDetailWindow::ShowTip(int textId) const
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    TipsCtrl* tips = TipsCtrl::Instance();
    // A tip needs both the text lookup and the tip display; if either is absent, the tap passes
    // without a message.
    if (language != nullptr && tips != nullptr) {
        tips->ShowNormalTips(language->GetLanguageById(textId));
    }
}

} // namespace Tarnwood
