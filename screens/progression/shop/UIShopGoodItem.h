#pragma once

#include "core/events/EventArgs.h"
#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/ShopGoodsConfig.h"

#include <memory>

class MyButton;
class MyTMP;

namespace Tarnwood {

/// How shop goods are paid.
enum class BuyWay : int32_t
{
    WatchAd = 2,
    Gold = 3,
    Money = 4,
};
ENGINE_ENUM_NAMES(BuyWay, WatchAd, Gold, Money)

/// One goods cell of the shop's Money and Prop tabs: sells the goods row of its (`_goodsType`, `_goodsArg`) for gold
/// or money, shows the amount sold and the price (the currency as the text's inline sprite), red while the balance
/// is short. Buying spends the price, opens the reward window with the row's reward (which grants it when the
/// player claims, or when the window leaves unclaimed) and saves the player record at once; a short balance opens
/// the currency-shortage popup instead and spends nothing.
class UIShopGoodItem : public engine::Behaviour
{
public:
    /// The colour of a price the balance does not cover.
    static constexpr engine::Color kNotEnoughColor = engine::Color(1.0f, 0.23529412f, 0.23529412f, 1.0f);

    /// The goods section and the row inside it.
    GoodsType _goodsType = GoodsType::Gold;
    int _goodsArg = 0;
    /// The amount sold.
    engine::Ref<MyTMP> _title;
    /// The gold price button and its text.
    engine::Ref<MyButton> _goldBtn;
    engine::Ref<MyTMP> _goldBtnText;
    /// The money price button and its text.
    engine::Ref<MyButton> _moneyBtn;
    engine::Ref<MyTMP> _moneyBtnText;

    /// Binds the price buttons and subscribes to the gold and money changes.
    void Awake() override;
    /// Ends the subscriptions.
    void OnDestroy() override;

    /// Looks the row up and shows it (a cell without a row is logged and keeps its price buttons hidden).
    void InitData();
    /// The amount text and the buy way.
    void InitRewardData();
    /// Shows the price button of the buy way with its text, then colours it.
    void UpdateCost();
    /// Colours the shown price by whether the balance covers it.
    void UpdateGoldTextColor();

    /// Buys with gold.
    void OnGoldBtnClick();
    /// Buys with money.
    void OnMoneyBtnClick();

    /// The row shown (null before InitData or without a row).
    const std::shared_ptr<const ShopGoodsConfig>& GoodConfig() const { return _goodConfig; }
    /// The amount sold.
    const Foundation::Long2& Amount() const { return _amount; }
    /// How the row is paid.
    BuyWay GetBuyWay() const { return _buyWay; }

    ENGINE_FIELDS_DERIVED(UIShopGoodItem, engine::Behaviour, _goodsType, _goodsArg, _title, _goldBtn, _goldBtnText,
                          _moneyBtn, _moneyBtnText)

private:
    void OnCoinChanged(const BaseEventArgs& args);
    void Buy(CoinType coinType);
    void HidePrices();

    std::shared_ptr<const ShopGoodsConfig> _goodConfig;
    Foundation::Long2 _amount;
    BuyWay _buyWay{};
};

} // namespace Tarnwood
