#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "game/rules/RewardConfigData.h"

#include <string>
#include <vector>

namespace Tarnwood {

class UIGetGoldPop;

/// What the shop's screens share: the reward windows a purchase opens, the shortage popup, and the day's end.
///
/// A purchase rolls or reads its rewards first, spends only when there is something to give, and then shows the
/// rewards in a reward window, which grants them when the player claims (or when it leaves the screen unclaimed).
/// Should the window not open (no page, a missing template), the rewards are granted at once without a window, so
/// what was paid for is never lost.
class ShopHelper
{
public:
    /// Opens the chest reward window with `rewards` and the picture of `boxType`, or grants them at once.
    static void ShowBoxRewards(const std::vector<RewardConfigData>& rewards, TreasureBoxType boxType);
    /// Opens the reward window with the rewards of `contents` (reward strings, not merged), or grants them at once.
    static void ShowRewards(const std::vector<std::string>& contents);
    /// Opens the reward window with `rewards`, or grants them at once.
    static void ShowRewardList(const std::vector<RewardConfigData>& rewards);
    /// Credits the rewards of `contents` at once, then shows them in the reward window, whose claim only plays their
    /// effects: a save right after the purchase holds what was paid for as well as the price.
    static void ShowBoughtRewards(const std::vector<std::string>& contents);
    /// Opens the currency-shortage popup for a purchase of `price` of `coinType`; null when it cannot open.
    static UIGetGoldPop* ShowShortage(CoinType coinType, const Foundation::Long2& price, engine::Action<> goToCallback,
                                      bool isSecondaryPop);
    /// Seconds of network time from now to the next midnight of that clock.
    static double SecondsToNextDay();
};

} // namespace Tarnwood
