#pragma once

#include "core/events/EventArgs.h"
#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace UIFramework {
class RedDotItem;
}
class DownTimeText;
class MyButton;
class MyTMP;

namespace Tarnwood {

class VideoLoadItem;

/// The chests of the shop's Gift tab, opened on the spot:
/// - the advert chest (a supply box): free once a day, then by rewarded advert while fewer than the constant
///   `adTreasureChestNumLimit` were opened today, with the count left and, at the limit, the time to the next day;
/// - the silver-key chest (a silver box): one silver key, or the box row's gold price;
/// - the gold chest (a gold box): one key, or the box row's gold price.
/// Each opening draws the box's rewards for the player's current chapter first; only a draw that gives something
/// takes the key, the gold or the day's count and opens the chest reward window, whose claim grants the rewards.
/// A short gold balance opens the currency-shortage popup and spends nothing. Each chest's info button shows what it
/// can hold.
class UIShopChestNode : public engine::Behaviour
{
public:
    /// Cost colours: affordable and not.
    static constexpr engine::Color kEnoughColor = engine::Color(0.6156863f, 1.0f, 0.2f, 1.0f);
    static constexpr engine::Color kNotEnoughColor = engine::Color(1.0f, 0.23529412f, 0.23529412f, 1.0f);

    // The advert chest.
    engine::Ref<MyButton> _silverChestOnceBtn;
    engine::Ref<MyButton> _silverChestOnceFreeBtn;
    engine::Ref<MyButton> _silverChestInfoBtn;
    engine::Ref<MyTMP> _silverChestNumText;
    engine::Ref<engine::GameObject> _videoRoot;
    engine::Ref<engine::GameObject> _freeRoot;
    engine::Ref<VideoLoadItem> _videoLoadItem;
    engine::Ref<DownTimeText> _timeText;
    engine::Ref<UIFramework::RedDotItem> _shopDotItem;
    engine::Ref<UIFramework::RedDotItem> _shopFreeDotItem;
    // The silver-key chest.
    engine::Ref<MyButton> _agOpenBtn;
    engine::Ref<MyButton> _agKeyOpenBtn;
    engine::Ref<MyButton> _agInfoBtn;
    engine::Ref<engine::GameObject> _onceAgGoldRoot;
    engine::Ref<engine::GameObject> _onceAgKeyRoot;
    engine::Ref<MyTMP> _agCostText;
    engine::Ref<MyTMP> _agKeyCostText;
    // The gold chest.
    engine::Ref<MyButton> _goldChestOnceBtn;
    engine::Ref<MyButton> _goldChestKeyOnceBtn;
    engine::Ref<MyButton> _goldChestInfoBtn;
    engine::Ref<engine::GameObject> _onceGoldRoot;
    engine::Ref<engine::GameObject> _onceKeyRoot;
    engine::Ref<MyTMP> _goldChestOnceCostText;
    engine::Ref<MyTMP> _goldChestOnceKeyText;

    /// Binds the buttons and subscribes to the gold, key and silver-key changes.
    void Awake() override;
    /// Ends the subscriptions.
    void OnDestroy() override;

    /// Shows the three chests (each time the tab is selected).
    void InitData();
    /// The gold chest: the key root with the keys held, or the gold root with the price.
    void UpdateGold();
    /// The advert chest: the free button while today's free chest is there, else the advert button.
    void UpdateNormal();
    /// The silver-key chest: the key root with the silver keys held, or the gold root with the price.
    void UpdateAg();
    /// The advert chests left today, the badge and the button's state.
    void UpdateAds();
    /// Below the limit the advert button pulses; at the limit the countdown to the next day shows.
    void UpdateBtnStatus();

    /// Today's free chest.
    void OnSilverChestOnceFreeBtnClick();
    /// An advert chest.
    void OnSilverChestOnceBtnClick();
    /// The silver-key chest for gold.
    void OnAgOpenBtnClick();
    /// The silver-key chest for a silver key.
    void OnAgKeyOpenBtnClick();
    /// The gold chest for gold.
    void OnGoldChestOnceBtnClick();
    /// The gold chest for a key.
    void OnGoldChestKeyOnceBtnClick();
    /// Shows what a chest of `boxType` can hold.
    void OpenUIChestProbabilityWindow(TreasureBoxType boxType);

    /// The gold price of a chest of `boxType` (zero, logged, without a box row).
    static Foundation::Long2 GoldPrice(TreasureBoxType boxType);

    ENGINE_FIELDS_DERIVED(UIShopChestNode, engine::Behaviour, _silverChestOnceBtn, _silverChestOnceFreeBtn,
                          _silverChestInfoBtn, _silverChestNumText, _videoRoot, _freeRoot, _videoLoadItem, _timeText,
                          _shopDotItem, _shopFreeDotItem, _agOpenBtn, _agKeyOpenBtn, _agInfoBtn, _onceAgGoldRoot,
                          _onceAgKeyRoot, _agCostText, _agKeyCostText, _goldChestOnceBtn, _goldChestKeyOnceBtn,
                          _goldChestInfoBtn, _onceGoldRoot, _onceKeyRoot, _goldChestOnceCostText, _goldChestOnceKeyText)

private:
    /// The rewards of a box of `boxType` drawn for the current chapter; empty (logged) when the draw gives nothing.
    static std::vector<RewardConfigData> Roll(TreasureBoxType boxType);
    /// The advert chest's common steps after its count was checked: the analytics, the window, the count, the task.
    void OpenAdvertChest(const std::vector<RewardConfigData>& rewards, bool free);
    /// A key or gold chest: rolls, spends `price` of `coinType`, shows the rewards, feeds the gold chest's task.
    void OpenPaidChest(TreasureBoxType boxType, CoinType coinType, const Foundation::Long2& price);
    /// The key or gold display of one chest.
    void UpdatePaid(CoinType keyType, TreasureBoxType boxType, engine::GameObject* keyRoot,
                    engine::GameObject* goldRoot, MyTMP* keyText, MyTMP* costText);
    void OnGoldChanged(const BaseEventArgs& args);
    void OnKeyChanged(const BaseEventArgs& args);
    void OnKeyAgChanged(const BaseEventArgs& args);
};

} // namespace Tarnwood
