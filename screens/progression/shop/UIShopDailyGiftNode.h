#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class DownTimeText;

namespace Tarnwood {

class UIShopDailyItem;

/// The free daily items of the shop's Gift tab: the countdown to the daily restart of the chain and the items in
/// chain order (list position k shows id k + 1). At the restart the chain begins again from its first item; the
/// items show it at the next refill. The node refills itself whenever an item is taken.
class UIShopDailyGiftNode : public engine::Behaviour
{
public:
    /// Language-table id of the countdown's head.
    static constexpr int32_t kRestartTextId = 615;

    /// The countdown to the restart.
    engine::Ref<DownTimeText> _downTimeText;
    /// The items, in chain order.
    std::vector<engine::Ref<UIShopDailyItem>> _items;

    /// Subscribes to the taking of items.
    void Awake() override;
    /// Ends the subscription.
    void OnDestroy() override;

    /// The countdown, then every item.
    void InitData();
    /// Counts down to the next midnight of network time; at zero restarts the chain and counts again.
    void InitDownTime();

    ENGINE_FIELDS_DERIVED(UIShopDailyGiftNode, engine::Behaviour, _downTimeText, _items)

private:
    void OnItemTaken(const BaseEventArgs& args);
};

} // namespace Tarnwood
