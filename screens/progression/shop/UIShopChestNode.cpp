/*
 * Drives the shop tab's three chests, both their displays and their opening. InitData and the
 * currency events lead into the Update methods, and the two key chests share UpdatePaid. A click
 * handler first checks the balance or the day's count, and the path then runs through Roll to
 * OpenPaidChest or OpenAdvertChest. Roll comes before the payment or the count on every path, so
 * an empty draw can still be abandoned. Balances and daily counts live in PlayerMgr, and the node
 * keeps no copy that could go stale.
 */
#include "screens/progression/shop/UIShopChestNode.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "game/services/Analytics.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/battle/VideoLoadItem.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/shop/UIChestProbabilityWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopChestNode, engine::Behaviour>("Tarnwood.UIShopChestNode");

/// Text of the advert chests left today, and of the tip at the limit.
constexpr int32_t kChestsLeftTextId = 131;
constexpr int32_t kNoMoreChestsTextId = 182;
/// What the chest node's info buttons pass to the drop-rate window.
constexpr int kProbabilityWindowArg = 1;

void Show(const engine::Ref<engine::GameObject>& go, bool shown)
{
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(shown);
    }
}

// A button left unassigned is skipped, so a layout lacking one of them still gets through Awake.
void Bind(const engine::Ref<MyButton>& button, UIShopChestNode* node, void (UIShopChestNode::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(node, method));
    }
}

} // namespace

void UIShopChestNode::Awake()
{
    Bind(_silverChestOnceFreeBtn, this, &UIShopChestNode::OnSilverChestOnceFreeBtnClick);
    Bind(_silverChestOnceBtn, this, &UIShopChestNode::OnSilverChestOnceBtnClick);
    Bind(_agOpenBtn, this, &UIShopChestNode::OnAgOpenBtnClick);
    Bind(_agKeyOpenBtn, this, &UIShopChestNode::OnAgKeyOpenBtnClick);
    Bind(_goldChestOnceBtn, this, &UIShopChestNode::OnGoldChestOnceBtnClick);
    Bind(_goldChestKeyOnceBtn, this, &UIShopChestNode::OnGoldChestKeyOnceBtnClick);
    // The info buttons must pass a box type, which the plain method binding above cannot carry, so
    // they use lambdas. Each holds a Ref instead of a raw pointer and looks the node up at click
    // time, doing nothing if it is gone.
    const engine::Ref<UIShopChestNode> self(this);
    const std::pair<const engine::Ref<MyButton>*, TreasureBoxType> infos[] = {
        {&_silverChestInfoBtn, TreasureBoxType::Normal},
        {&_agInfoBtn, TreasureBoxType::Silver},
        {&_goldChestInfoBtn, TreasureBoxType::Gold}};
    for (const auto& [button, boxType] : infos) {
        if (MyButton* b = button->Get()) {
            // The init-capture copies the box type into the lambda: C++17 does not allow capturing
            // a structured binding by name, and the copy stays valid after the loop ends.
            b->onClick.Add(engine::Action<>([self, type = boxType] {
                if (UIShopChestNode* node = self.Get()) {
                    node->OpenUIChestProbabilityWindow(type);
                }
            }));
        }
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UIShopChestNode::OnGoldChanged));
    events.AddListener(EnumEventType::Event_Player_Key, EventHandler(this, &UIShopChestNode::OnKeyChanged));
    events.AddListener(EnumEventType::Event_Player_KeyAg, EventHandler(this, &UIShopChestNode::OnKeyAgChanged));
}

void UIShopChestNode::OnDestroy()
{
    // Mirrors the subscriptions of Awake pair by pair. A listener added there needs its removal
    // here with the same object and method, or the dispatcher would keep an entry for a destroyed
    // node.
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UIShopChestNode::OnGoldChanged));
    events.RemoveListener(EnumEventType::Event_Player_Key, EventHandler(this, &UIShopChestNode::OnKeyChanged));
    events.RemoveListener(EnumEventType::Event_Player_KeyAg, EventHandler(this, &UIShopChestNode::OnKeyAgChanged));
}

void UIShopChestNode::InitData()
{
    UpdateGold();
    UpdateNormal();
    UpdateAg();
}

void UIShopChestNode::UpdateGold()
{
    UpdatePaid(CoinType::key, TreasureBoxType::Gold, _onceKeyRoot.Get(), _onceGoldRoot.Get(),
               _goldChestOnceKeyText.Get(), _goldChestOnceCostText.Get());
}

void UIShopChestNode::UpdateAg()
{
    UpdatePaid(CoinType::keyAg, TreasureBoxType::Silver, _onceAgKeyRoot.Get(), _onceAgGoldRoot.Get(),
               _agKeyCostText.Get(), _agCostText.Get());
}

// One key is enough to choose the key view, however much gold is held. The two roots are switched
// as opposites, so one chest never offers both ways to pay. Any of the pointers may be null, and
// then only that part is left out.
void UIShopChestNode::UpdatePaid(CoinType keyType, TreasureBoxType boxType, engine::GameObject* keyRoot,
                                 engine::GameObject* goldRoot, MyTMP* keyText, MyTMP* costText)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const bool hasKey = player.IsEnoughCoin(keyType, Long2::one);
    if (keyRoot != nullptr) {
        keyRoot->SetActive(hasKey);
    }
    if (goldRoot != nullptr) {
        goldRoot->SetActive(!hasKey);
    }
    if (hasKey) {
        if (keyText != nullptr) {
            // Every type other than `key` reads the silver-key balance here, so a third key type
            // would need its own case. The text sets the keys held against the one needed: three
            // keys give "3/1".
            const Long2 keys = keyType == CoinType::key ? player.Key() : player.KeyAg();
            keyText->SetText(Long2Tools::ToString(keys, 0) + "/1");
        }
        return;
    }
    if (costText != nullptr) {
        const Long2 price = GoldPrice(boxType);
        costText->SetText(std::string("x").append(Long2Tools::ToString(price, 1)));
        // The colour is fixed at the moment of the refresh, so it stays right only because a gold
        // change runs this again.
        costText->SetColor(player.IsEnoughCoin(CoinType::gold, price) ? kEnoughColor : kNotEnoughColor);
    }
}

void UIShopChestNode::UpdateNormal()
{
    const bool free = PlayerMgr::Instance().HasAdTreasureChestFreeNum();
    Show(_freeRoot, free);
    Show(_videoRoot, !free);
    // The count, the advert button's state and the countdown are left untouched while the free
    // chest is there; they are brought up to date once it has been used.
    if (!free) {
        UpdateAds();
    }
    if (UIFramework::RedDotItem* dot = _shopFreeDotItem.Get()) {
        dot->Check();
    }
}

void UIShopChestNode::UpdateAds()
{
    const int limit = ConstantMgr::Config()->adTreasureChestNumLimit;
    const int count = PlayerMgr::Instance().AdTreasureChestNum();
    if (MyTMP* text = _silverChestNumText.Get()) {
        // With a limit of 5 and 2 opened, the text gets a green 3 and the limit 5; with 5 opened
        // it gets a red 0.
        const std::string left = std::to_string(limit - count);
        const std::string shown =
            count < limit ? "<color=#9DFF33>" + left + "</color>" : "<color=#FF3C3C>" + left + "</color>";
        text->SetText(engine::Format(LanguageCtrl::Instance()->GetLanguageById(kChestsLeftTextId), shown, limit));
    }
    if (UIFramework::RedDotItem* dot = _shopDotItem.Get()) {
        dot->Check();
    }
    UpdateBtnStatus();
}

void UIShopChestNode::UpdateBtnStatus()
{
    const bool below = PlayerMgr::Instance().AdTreasureChestNum() < ConstantMgr::Config()->adTreasureChestNumLimit;
    // Handled before the countdown check, so a missing countdown text does not stop the overlay
    // from being updated.
    if (VideoLoadItem* overlay = _videoLoadItem.Get()) {
        overlay->UpdateBtnAnim(below);
    }
    DownTimeText* countdown = _timeText.Get();
    if (countdown == nullptr) {
        return;
    }
    countdown->GetGameObject()->SetActive(!below);
    if (!below) {
        // The integer cast drops fractions, so the value is rounded up first: 59.2 seconds left
        // count down from 60, not 59. The lower bound of zero keeps a negative time out of the
        // countdown.
        const double seconds = std::max(0.0, std::ceil(ShopHelper::SecondsToNextDay()));
        countdown->InitTime(static_cast<int32_t>(seconds), {});
    }
}

// Draws and logs only, and takes nothing from the player. Each caller must test for an empty
// result before it spends or counts anything.
std::vector<RewardConfigData> UIShopChestNode::Roll(TreasureBoxType boxType)
{
    std::vector<RewardConfigData> rewards = TreasureBoxHelper::Instance().GetBoxReward(boxType, -1);
    if (rewards.empty()) {
        engine::Log::Error("The shop's " + engine::EnumToString(boxType) +
                           " chest drew no reward; nothing is taken and no chest opens.");
    }
    return rewards;
}

void UIShopChestNode::OnSilverChestOnceFreeBtnClick()
{
    // Asked again at the click because the button shows the state of the last refresh, which may
    // have changed since.
    if (!PlayerMgr::Instance().HasAdTreasureChestFreeNum()) {
        return;
    }
    const std::vector<RewardConfigData> rewards = Roll(TreasureBoxType::Normal);
    if (!rewards.empty()) {
        OpenAdvertChest(rewards, true);
    }
}

void UIShopChestNode::OnSilverChestOnceBtnClick()
{
    // The limit comes first so that a player who has used up the day gets the tip whether or not
    // an advert is loaded. A missing advert ends the click without a message.
    if (PlayerMgr::Instance().AdTreasureChestNum() >= ConstantMgr::Config()->adTreasureChestNumLimit) {
        if (TipsCtrl* tips = TipsCtrl::Instance()) {
            tips->ShowNormalTips(LanguageCtrl::Instance()->GetLanguageById(kNoMoreChestsTextId));
        }
        return;
    }
    IAAMgr& adverts = IAAMgr::Instance();
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    // Drawn before the advert: a chest that would give nothing is not worth one.
    const std::vector<RewardConfigData> rewards = Roll(TreasureBoxType::Normal);
    if (rewards.empty()) {
        return;
    }
    const engine::Ref<UIShopChestNode> self(this);
    // The callback may run after this handler has returned, so it holds its own copy of the draw.
    // The chest opened after the advert therefore contains exactly what was drawn before it.
    adverts.ShowRewardedVideo(
        "UIWeaponBagWindow",
        [self, rewards](bool success) {
            UIShopChestNode* node = self.Get();
            // The day's count is checked again: an answer that comes late must not pass the limit.
            if (!success || node == nullptr || !PlayerMgr::Instance().HasAdTreasureChestNum()) {
                return;
            }
            node->OpenAdvertChest(rewards, false);
        },
        false);
}

void UIShopChestNode::OpenAdvertChest(const std::vector<RewardConfigData>& rewards, bool free)
{
    PlayerMgr& player = PlayerMgr::Instance();
    Analytics::Send("kp_ad_show", "ad_pos", "freebox");
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::openChest.str(), false, 1.0f);
    ShopHelper::ShowBoxRewards(rewards, TreasureBoxType::Normal);
    // The free chest and the advert chests have separate counters, so taking the free one does not
    // use up an advert chest.
    if (free) {
        player.AddAdTreasureChestFreeNum(1);
    } else {
        player.AddAdTreasureChestNum(1);
    }
    // Must follow the counting, because it reads the new numbers. With a limit of 5, the fifth
    // advert chest raises the count from 4 to 5, and this redraw then shows 0 left and starts the
    // countdown.
    UpdateNormal();
    player.OnTaskDataChanged(QuestType::DrawAgBox_Ach, 1);
}

void UIShopChestNode::OnAgOpenBtnClick()
{
    // The price is read once and handed on, so the amount checked is the amount charged.
    const Long2 price = GoldPrice(TreasureBoxType::Silver);
    if (!PlayerMgr::Instance().IsEnoughCoin(CoinType::gold, price)) {
        ShopHelper::ShowShortage(CoinType::gold, price, {}, false);
        return;
    }
    OpenPaidChest(TreasureBoxType::Silver, CoinType::gold, price);
}

void UIShopChestNode::OnAgKeyOpenBtnClick()
{
    // Without a silver key the click does nothing; unlike the gold button, it opens no shortage
    // popup.
    if (PlayerMgr::Instance().IsEnoughCoin(CoinType::keyAg, Long2::one)) {
        OpenPaidChest(TreasureBoxType::Silver, CoinType::keyAg, Long2::one);
    }
}

void UIShopChestNode::OnGoldChestOnceBtnClick()
{
    const Long2 price = GoldPrice(TreasureBoxType::Gold);
    if (!PlayerMgr::Instance().IsEnoughCoin(CoinType::gold, price)) {
        ShopHelper::ShowShortage(CoinType::gold, price, {}, false);
        return;
    }
    OpenPaidChest(TreasureBoxType::Gold, CoinType::gold, price);
}

void UIShopChestNode::OnGoldChestKeyOnceBtnClick()
{
    if (PlayerMgr::Instance().IsEnoughCoin(CoinType::key, Long2::one)) {
        OpenPaidChest(TreasureBoxType::Gold, CoinType::key, Long2::one);
    }
}

// Relies on the caller having checked that the balance covers `price`; it does not test this
// again.
void UIShopChestNode::OpenPaidChest(TreasureBoxType boxType, CoinType coinType, const Long2& price)
{
    const std::vector<RewardConfigData> rewards = Roll(boxType);
    if (rewards.empty()) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // Nothing is redrawn here, in contrast to OpenAdvertChest. The key and price displays depend
    // on the currency events subscribed in Awake.
    player.CutCoin(coinType, price);
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::openChest.str(), false, 1.0f);
    ShopHelper::ShowBoxRewards(rewards, boxType);
    // Only gold chests feed a task on this path; a silver chest opened by key or gold reports
    // none.
    if (boxType == TreasureBoxType::Gold) {
        player.OnTaskDataChanged(QuestType::DrawAuBox_Ach, 1);
    }
}

void UIShopChestNode::OpenUIChestProbabilityWindow(TreasureBoxType boxType)
{
    // The window is handed only a constant, so the box type travels through the shared
    // TreasureBoxHelper and has to be set before the window opens.
    TreasureBoxHelper::Instance().SetCurBoxInfoType(boxType);
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    if (auto* window = ui->OpenWindow<UIChestProbabilityWindow>(UIPrefabPath::UI_ChestProbabilityWindow.str(),
                                                                std::any(), false, false, false)) {
        window->InitData(std::any(kProbabilityWindowArg));
    }
}

Long2 UIShopChestNode::GoldPrice(TreasureBoxType boxType)
{
    const auto& rows = TreasureBoxMgr::Instance().TreasureBoxDic();
    // A row that is present but null counts as missing, which keeps the dereference below from
    // hitting it.
    if (!rows.ContainsKey(boxType) || !rows.At(boxType)) {
        engine::Log::Error("The box table has no " + engine::EnumToString(boxType) + " row; its chest has no price.");
        return Long2::zero;
    }
    return Long2(rows.At(boxType)->goldCost);
}

void UIShopChestNode::OnGoldChanged(const BaseEventArgs&)
{
    // Both paid chests can show a gold price, so a new balance may change the colour of either
    // one.
    UpdateGold();
    UpdateAg();
}

void UIShopChestNode::OnKeyChanged(const BaseEventArgs&)
{
    UpdateGold();
}

void UIShopChestNode::OnKeyAgChanged(const BaseEventArgs&)
{
    UpdateAg();
}

} // namespace Tarnwood
