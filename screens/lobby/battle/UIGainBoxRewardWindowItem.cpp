/*
 * Shows, for a chest reward, what the player holds now and what the reward raises it to: a
 * counting text for currencies and props, a progress bar for weapon pieces. InitData sums equal
 * rewards from earlier cells and draws the starting state, and the callback given to ShowReward
 * later runs DoAnimTotalData to count up. Both stages read the holdings anew and add the earlier
 * sum, so they rely on the window's rewards not being credited yet. Text and bar share
 * _countTween, of which one runs at a time.
 */
#include "screens/lobby/battle/UIGainBoxRewardWindowItem.h"

#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/player/PlayerMgr.h"
#include "game/player/RuleMath.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/BarFill.h"
#include "screens/lobby/battle/RewardCells.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGainBoxRewardWindowItem, UIGainRewardWindowItem>("Tarnwood.UIGainBoxRewardWindowItem");

/// "Owned".
constexpr int kOwnedText = 619;

// References to parts of the cell may be unset; a null one is skipped here so that callers need no
// check.
void SetShown(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

void SetShown(const engine::Component* component, bool shown)
{
    if (component != nullptr) {
        component->GetGameObject()->SetActive(shown);
    }
}

// Without a LanguageCtrl the label is empty and the text begins with the colon.
std::string OwnedText(const Long2& amount)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    const std::string label = language != nullptr ? language->GetLanguageById(kOwnedText) : std::string();
    return label + ":" + Long2Tools::ToString(amount, 0);
}

} // namespace

// With 100 coins held and three cells of 50 coins each, the third cell gets 100 as its earlier sum
// and so counts from 200 to 250.
void UIGainBoxRewardWindowItem::InitData(const RewardConfigData& data, int index,
                                         const std::vector<RewardConfigData>& before)
{
    // A reused cell may still be counting for its former reward, and that tween would overwrite
    // the new text.
    _countTween.Kill();
    _earlier = Long2::zero;
    _earlierPieces = 0;
    for (const RewardConfigData& earlier : before) {
        // Only a reward of the same type and the same value string adds to this cell's total.
        if (earlier.Type != data.Type || earlier.Value != data.Value) {
            continue;
        }
        int pieces = 0;
        if (data.Type == RewardTypeEnum::WeaponPiece && RuleMath::ParseInt(earlier.Amount, pieces)) {
            // Piece counts are kept as int, apart from the Long2 sum, because the weapon data and
            // the bar work in int.
            _earlierPieces = RuleMath::SaturatingAdd(_earlierPieces, pieces);
        } else if (const std::optional<Long2> amount = RewardCells::ReadAmount(earlier.Amount)) {
            _earlier = _earlier + *amount;
        }
    }
    // The cell may be destroyed before the callback runs, so it holds a Ref and not a bare
    // pointer.
    const engine::Ref<UIGainBoxRewardWindowItem> self(this);
    ShowReward(data, index, [self] {
        if (UIGainBoxRewardWindowItem* cell = self.Get()) {
            cell->DoAnimTotalData();
        }
    });
    InitTotalData();
}

void UIGainBoxRewardWindowItem::InitTotalData()
{
    const bool currencyOrProp = _data.Type == RewardTypeEnum::Money || _data.Type == RewardTypeEnum::Prop;
    SetShown(_totalText.Get(), currencyOrProp);
    // Both bars start hidden, which covers cells without pieces and those that return early below;
    // InitSlider shows the one it needs.
    HideBars();
    if (_data.Type == RewardTypeEnum::WeaponPiece) {
        int weaponId = 0;
        const std::shared_ptr<WeaponData> weapon =
            RuleMath::ParseInt(_data.Value, weaponId) ? WeaponCtrl::Instance().GetWeaponData(weaponId) : nullptr;
        if (weapon == nullptr) {
            engine::Log::Error("The chest reward names weapon '" + _data.Value +
                               "', which the weapon table does not know; its cell shows no bar.");
            return;
        }
        // An unlocked weapon is measured against its next upgrade, or against 0 when it has no
        // upgrade entry; a locked one against the price of unlocking it.
        const int cost = weapon->IsUnlocked ? (weapon->UpgradeConfig != nullptr ? weapon->UpgradeConfig->pieceCost : 0)
                                            : weapon->UnlockPieceCost;
        const int pieces = PiecesNow(*weapon);
        // Start and end are equal, so the bar stands still at the present count.
        InitSlider(weapon->IsUnlocked, pieces, cost, weapon->Lv, pieces, false);
        return;
    }
    if (currencyOrProp) {
        Long2 owned;
        // A value that names no currency or prop has no total, so its text is hidden again.
        if (!OwnedAmount(owned)) {
            SetShown(_totalText.Get(), false);
            return;
        }
        owned = owned + _earlier;
        InitTotalText(owned, owned, false);
    }
}

// Looks up the weapon or the holdings again and does not keep them from InitTotalData. If anything
// cannot be read, the starting state simply stays on the cell.
void UIGainBoxRewardWindowItem::DoAnimTotalData()
{
    if (_data.Type == RewardTypeEnum::WeaponPiece) {
        int weaponId = 0;
        int amount = 0;
        const std::shared_ptr<WeaponData> weapon =
            RuleMath::ParseInt(_data.Value, weaponId) ? WeaponCtrl::Instance().GetWeaponData(weaponId) : nullptr;
        if (weapon == nullptr || !RuleMath::ParseInt(_data.Amount, amount)) {
            return;
        }
        const int cost = weapon->IsUnlocked ? (weapon->UpgradeConfig != nullptr ? weapon->UpgradeConfig->pieceCost : 0)
                                            : weapon->UnlockPieceCost;
        const int pieces = PiecesNow(*weapon);
        // Saturating addition keeps the end of the count from wrapping to a negative number.
        InitSlider(weapon->IsUnlocked, pieces, cost, weapon->Lv, RuleMath::SaturatingAdd(pieces, amount), true);
        return;
    }
    if (_data.Type == RewardTypeEnum::Money || _data.Type == RewardTypeEnum::Prop) {
        Long2 owned;
        const std::optional<Long2> amount = RewardCells::ReadAmount(_data.Amount);
        if (OwnedAmount(owned) && amount) {
            owned = owned + _earlier;
            InitTotalText(owned, owned + *amount, true);
        }
    }
}

// Without animation only `startNum` is written, and `endNum` has no effect.
void UIGainBoxRewardWindowItem::InitTotalText(Long2 startNum, Long2 endNum, bool isAnim)
{
    MyTMP* text = _totalText.Get();
    if (text == nullptr) {
        return;
    }
    _countTween.Kill();
    if (!isAnim) {
        text->SetText(OwnedText(startNum));
        return;
    }
    const engine::Ref<MyTMP> label(text);
    const Long2 gain = endNum - startNum;
    _countTween = engine::tween::Value(0.0f, 1.0f, kCountTime, [label, startNum, gain](float t) {
                      if (MyTMP* l = label.Get()) {
                          // At t = 0.5 a count from 200 to 250 shows 225. The last step adds the
                          // full gain without multiplying by a float, so the final text carries no
                          // rounding from the tween.
                          l->SetText(OwnedText(t >= 1.0f ? startNum + gain : startNum + gain * t));
                      }
                  }).SetTarget(this);
}

void UIGainBoxRewardWindowItem::InitSlider(bool isUnlock, int startNum, int maxNum, int lv, int endNum, bool isAnim)
{
    // Both hints go off first, because a reused cell may have shown the one for the other state.
    SetShown(_descTextGo_Upgrade.Get(), false);
    SetShown(_descTextGo_Unlock.Get(), false);
    engine::Slider* slider = isUnlock ? _upgradeSlider.Get() : _unlockSlider.Get();
    MyTMP* progress = isUnlock ? _progressText_up.Get() : _progressText_unlock.Get();
    SetShown(_unlockSlider.Get(), !isUnlock);
    SetShown(_upgradeSlider.Get(), isUnlock);
    if (isUnlock) {
        if (MyTMP* level = _lvText.Get()) {
            level->SetText(engine::Format("{0}", lv));
        }
    }
    // Stops a running count before either branch writes, since an old tween would go on changing
    // the bar.
    _countTween.Kill();
    if (isAnim) {
        const engine::Ref<engine::Slider> bar(slider);
        const engine::Ref<MyTMP> label(progress);
        _countTween = engine::tween::Value(static_cast<float>(startNum), static_cast<float>(endNum), kCountTime,
                                           [bar, label, maxNum](float value) {
                                               // The cast cuts off the fraction, so a whole number
                                               // appears only once the count has reached it: 9.9
                                               // still reads 9.
                                               ShowBar(bar.Get(), label.Get(), static_cast<int>(value), maxNum);
                                           })
                          .SetTarget(this);
    } else {
        ShowBar(slider, progress, startNum, maxNum);
    }
    // Judged by the end value, so the hint appears as soon as the count starts. With 8 pieces, 5
    // more and a cost of 10, the end is 13 and the hint shows while the text still reads 8/10.
    SetShown(isUnlock ? _descTextGo_Upgrade.Get() : _descTextGo_Unlock.Get(), endNum >= maxNum);
}

void UIGainBoxRewardWindowItem::HideBars()
{
    SetShown(_upgradeSlider.Get(), false);
    SetShown(_unlockSlider.Get(), false);
}

// Pieces held plus those that earlier cells of the window bring for the same weapon.
int UIGainBoxRewardWindowItem::PiecesNow(const WeaponData& weapon) const
{
    return RuleMath::SaturatingAdd(weapon.CurrentPiece, _earlierPieces);
}

// Call it for currencies and props only, as both callers do: any type other than Money is read as
// a prop. On false, `owned` is left as it was.
bool UIGainBoxRewardWindowItem::OwnedAmount(Long2& owned) const
{
    PlayerMgr& player = PlayerMgr::Instance();
    if (_data.Type == RewardTypeEnum::Money) {
        if (const auto coin = RewardCells::ReadCoin(_data.Value)) {
            owned = player.GetCoinCount(*coin);
            return true;
        }
    } else if (const auto prop = RewardCells::ReadProp(_data.Value)) {
        owned = player.GetPropCount(*prop);
        return true;
    }
    return false;
}

// Either part may be null, as happens when a Ref has lost its target during the tween. The text is
// not capped and can read 13/10.
void UIGainBoxRewardWindowItem::ShowBar(engine::Slider* slider, MyTMP* text, int value, int maxNum)
{
    if (slider != nullptr) {
        slider->SetValue(BarFill::Ratio(static_cast<float>(value), static_cast<float>(maxNum)));
    }
    if (text != nullptr) {
        text->SetText(engine::Format("{0}/{1}", value, maxNum));
    }
}

} // namespace Tarnwood
