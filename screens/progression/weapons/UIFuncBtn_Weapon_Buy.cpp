/*
 * Prices a weapon and picks the amber or the grey button for it. Enter settles currency and cost
 * first, because the icon, the text and the balance check are all drawn from that pair. Neither
 * button spends anything: both taps go to the detail window.
 */
#include "screens/progression/weapons/UIFuncBtn_Weapon_Buy.h"

#include "core/numbers/Long2Tools.h"
#include "engine/base/EnumNames.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIFuncBtn_Weapon_Buy, UIFuncBtn_Weapon>("Tarnwood.UIFuncBtn_Weapon_Buy");

Long2 Amount(const std::string& text)
{
    return text.empty() ? Long2::zero : Long2(text);
}

} // namespace

void UIFuncBtn_Weapon_Buy::Awake()
{
    BindTap(_selfBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Buy::OnSelfBtnClick));
    BindTap(_grayBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Buy::OnSelfBtnClick));
}

// With goldCost "20" the face reads 20 gold; with goldCost empty and moneyCost "500" it reads 500
// money. Without a weapon it falls back to 0 money.
void UIFuncBtn_Weapon_Buy::Enter()
{
    Show();
    _coinType = CoinType::money;
    _cost = Long2::zero;
    if (_data != nullptr && _data->Config != nullptr) {
        // A gold price wins whenever there is one, whatever the weapon's first way of unlocking.
        _cost = Amount(_data->Config->goldCost);
        if (_cost > Long2::zero) {
            _coinType = CoinType::gold;
        } else {
            _cost = Amount(_data->Config->moneyCost);
        }
    }
    // The enumerator's name is part of the sprite path, so renaming a CoinType value also changes
    // which icon is looked up.
    if (engine::Image* icon = _icon_coin.Get()) {
        icon->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::coinTypePath + engine::EnumToString(_coinType)));
    }
    if (engine::TmpText* text = _text_cost.Get()) {
        text->SetText(Long2Tools::ToString(_cost, 0));
    }
    const bool enough = PlayerMgr::Instance().IsEnoughCoin(_coinType, _cost);
    SetButtonShown(_selfBtn, enough);
    SetButtonShown(_grayBtn, !enough);
}

void UIFuncBtn_Weapon_Buy::OnSelfBtnClick()
{
    OpenDetailWindow();
}

} // namespace Tarnwood
