/*
 * Sells one goods row for gold or money. InitData finds the row, then InitRewardData sets the
 * amount text and the buy way, which UpdateCost needs to pick the price button, and
 * UpdateGoldTextColor colours its text. The same colouring runs again on each gold or money event,
 * so the price follows the balance without a refill. Both button handlers end in Buy, which checks
 * the balance and the reward before it takes any coins.
 */
#include "screens/progression/shop/UIShopGoodItem.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/RuleMath.h"
#include "game/rules/KeyValueResolver.h"
#include "screens/progression/shop/ShopHelper.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <string>
#include <vector>

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopGoodItem, engine::Behaviour>("Tarnwood.UIShopGoodItem");

void SetShown(const engine::Ref<MyButton>& button, bool shown)
{
    if (MyButton* b = button.Get()) {
        b->GetGameObject()->SetActive(shown);
    }
}

std::string CellName(GoodsType type, int arg)
{
    return engine::EnumToString(type) + " " + std::to_string(arg);
}

} // namespace

void UIShopGoodItem::Awake()
{
    if (MyButton* gold = _goldBtn.Get()) {
        gold->onClick.Add(engine::Action<>(this, &UIShopGoodItem::OnGoldBtnClick));
    }
    if (MyButton* money = _moneyBtn.Get()) {
        money->onClick.Add(engine::Action<>(this, &UIShopGoodItem::OnMoneyBtnClick));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UIShopGoodItem::OnCoinChanged));
    events.AddListener(EnumEventType::Event_Player_Money, EventHandler(this, &UIShopGoodItem::OnCoinChanged));
}

void UIShopGoodItem::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    // The handlers are built from the same object and method as in Awake, so they name the same
    // subscriptions; left in place, the dispatcher would keep handlers for a destroyed cell.
    events.RemoveListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UIShopGoodItem::OnCoinChanged));
    events.RemoveListener(EnumEventType::Event_Player_Money, EventHandler(this, &UIShopGoodItem::OnCoinChanged));
}

void UIShopGoodItem::InitData()
{
    _goodConfig = ShopGoodsMgr::Instance().GetShopGoodsByTypeArg(_goodsType, _goodsArg);
    if (!_goodConfig) {
        engine::Log::Error("The shop cell " + CellName(_goodsType, _goodsArg) +
                           " has no row in the goods table; it offers nothing.");
        _buyWay = {};
        HidePrices();
        return;
    }
    const RewardConfigData reward = KeyValueResolver::GetRewardConfigData(_goodConfig->content);
    _amount = Long2(reward.Amount);
    InitRewardData();
    UpdateCost();
}

void UIShopGoodItem::InitRewardData()
{
    if (MyTMP* title = _title.Get()) {
        title->SetText(UnitConvertMgr::Instance().GetIntValue(_amount, 10));
    }
    // Starts at 0, which is no BuyWay value, so a cell without a row gets a way that no price
    // button answers to. A row with "4" gives Money.
    int way = 0;
    if (_goodConfig) {
        RuleMath::ParseInt(_goodConfig->buyWay, way);
    }
    _buyWay = static_cast<BuyWay>(way);
}

void UIShopGoodItem::UpdateCost()
{
    if (!_goodConfig || (_buyWay != BuyWay::Money && _buyWay != BuyWay::Gold)) {
        return;
    }
    // Only gold and money rows get this far, and exactly one button is shown: Money turns the
    // money button on and the gold one off, so a refill also hides a button shown for an earlier
    // row.
    const bool money = _buyWay == BuyWay::Money;
    SetShown(_moneyBtn, money);
    SetShown(_goldBtn, !money);
    if (MyTMP* text = (money ? _moneyBtnText : _goldBtnText).Get()) {
        text->SetText(std::string("<sprite=0>").append(Long2Tools::ToString(Long2(_goodConfig->price), 1)));
    }
    UpdateGoldTextColor();
}

void UIShopGoodItem::UpdateGoldTextColor()
{
    if (!_goodConfig || (_buyWay != BuyWay::Money && _buyWay != BuyWay::Gold)) {
        return;
    }
    const bool money = _buyWay == BuyWay::Money;
    MyTMP* text = (money ? _moneyBtnText : _goldBtnText).Get();
    if (text == nullptr) {
        return;
    }
    const bool enough =
        PlayerMgr::Instance().IsEnoughCoin(money ? CoinType::money : CoinType::gold, Long2(_goodConfig->price));
    // Black is set explicitly because the text may still be red from a time when the balance was
    // short.
    text->SetColor(enough ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : kNotEnoughColor);
}

void UIShopGoodItem::OnCoinChanged(const BaseEventArgs&)
{
    UpdateGoldTextColor();
}

void UIShopGoodItem::OnGoldBtnClick()
{
    Buy(CoinType::gold);
}

void UIShopGoodItem::OnMoneyBtnClick()
{
    Buy(CoinType::money);
}

void UIShopGoodItem::Buy(CoinType coinType)
{
    if (!_goodConfig) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const Long2 price(_goodConfig->price);
    // Tested with the balance at the moment of the tap, since a red price is only a hint and does
    // not disable the button.
    if (!player.IsEnoughCoin(coinType, price)) {
        ShopHelper::ShowShortage(coinType, price, {}, false);
        return;
    }
    std::vector<RewardConfigData> rewards;
    // Tested before CutCoin, so a row whose content yields no reward costs nothing. The parsed
    // list only serves this test; the window below gets the content text itself.
    if (KeyValueResolver::GetRewardConfigDataArray(_goodConfig->content, rewards) == 0) {
        engine::Log::Error("The goods " + std::to_string(_goodConfig->id) + " give no reward ('" +
                           _goodConfig->content + "'); the purchase is refused and nothing is spent.");
        return;
    }
    // Price and goods go into the record together and are saved at once, so no kill can keep the one without the
    // other; the window only shows what was bought.
    player.CutCoin(coinType, price);
    ShopHelper::ShowBoughtRewards({_goodConfig->content});
    player.RecordPlayer();
}

void UIShopGoodItem::HidePrices()
{
    SetShown(_goldBtn, false);
    SetShown(_moneyBtn, false);
}

} // namespace Tarnwood
