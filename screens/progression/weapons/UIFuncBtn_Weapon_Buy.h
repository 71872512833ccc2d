#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

namespace engine {
class Image;
class TmpText;
} // namespace engine

namespace Tarnwood {

/// The Buy face of a weapon card, for a locked weapon sold for money or gold: the price with its currency's icon,
/// on the amber button when the balance covers it and on its grey twin when not. A tap on either opens the weapon
/// detail window, where the purchase is made with its checks.
class UIFuncBtn_Weapon_Buy : public UIFuncBtn_Weapon
{
public:
    /// The face shown while the balance is short.
    engine::Ref<MyButton> _grayBtn;
    /// The price.
    engine::Ref<engine::TmpText> _text_cost;
    /// The currency's icon.
    engine::Ref<engine::Image> _icon_coin;

    /// Binds the taps of both faces.
    void Awake() override;
    /// Shows the price: in gold when the weapon has a gold price, else in money; the amber face when affordable.
    void Enter() override;

    /// The price shown.
    const Foundation::Long2& Cost() const { return _cost; }
    /// The currency of the price.
    CoinType GetCoinType() const { return _coinType; }

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon_Buy, UIFuncBtn_Weapon, _grayBtn, _text_cost, _icon_coin)

private:
    void OnSelfBtnClick();

    Foundation::Long2 _cost;
    CoinType _coinType = CoinType::money;
};

} // namespace Tarnwood
