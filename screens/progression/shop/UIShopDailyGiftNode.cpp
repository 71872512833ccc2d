/*
 * Fills the list of free daily items and keeps the countdown to the daily restart going. InitData
 * starts the countdown and then fills the items, and the item-taken event runs it again. When the
 * countdown ends, its callback restarts the chain in PlayerMgr and calls InitDownTime, which sets
 * up the next day's countdown.
 */
#include "screens/progression/shop/UIShopDailyGiftNode.h"

#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerMgr.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/shop/UIShopDailyItem.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/localisation/LanguageCtrl.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIShopDailyGiftNode, engine::Behaviour>("Tarnwood.UIShopDailyGiftNode");

} // namespace

void UIShopDailyGiftNode::Awake()
{
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Shop_GainDailyItemReward,
                                            EventHandler(this, &UIShopDailyGiftNode::OnItemTaken));
}

void UIShopDailyGiftNode::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Shop_GainDailyItemReward,
                                               EventHandler(this, &UIShopDailyGiftNode::OnItemTaken));
}

void UIShopDailyGiftNode::InitData()
{
    InitDownTime();
    for (size_t k = 0; k < _items.size(); ++k) {
        // An empty slot is skipped but keeps its number: with slot 0 empty, slot 1 still shows id
        // 2.
        if (UIShopDailyItem* item = _items[k].Get()) {
            item->InitData(static_cast<int>(k) + 1);
        }
    }
}

void UIShopDailyGiftNode::InitDownTime()
{
    // The cast drops the fraction and the added second makes up for it, so the countdown ends just
    // after midnight instead of before: 59.2 gives 60.
    const int32_t seconds = static_cast<int32_t>(ShopHelper::SecondsToNextDay()) + 1;
    DownTimeText* countdown = _downTimeText.Get();
    if (seconds < 2 || countdown == nullptr) {
        return;
    }
    countdown->GetGameObject()->SetActive(true);
    const engine::Ref<UIShopDailyGiftNode> self(this);
    countdown->InitFormatTime(LanguageCtrl::Instance()->GetLanguageById(kRestartTextId) + " <color=#3DEC2F>{0}</color>",
                              seconds, engine::Action<>([self] {
                                  // Stands outside the node check, so the chain restarts even if
                                  // the node is gone by then; only the new countdown needs the
                                  // node.
                                  PlayerMgr::Instance().InitGainShopDailyGift();
                                  if (UIShopDailyGiftNode* node = self.Get()) {
                                      node->InitDownTime();
                                  }
                              }));
}

void UIShopDailyGiftNode::OnItemTaken(const BaseEventArgs&)
{
    InitData();
}

} // namespace Tarnwood
