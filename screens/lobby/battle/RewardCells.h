#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Vector3.h"
#include "game/rules/RewardConfigData.h"

#include <optional>
#include <string>

namespace Tarnwood {

/// What every reward cell of the screens shares (the reward windows' cells, the task reward cell): the pictures and
/// the amount text of a reward, reading its amount, and granting it.
///
/// Granting credits at once: currencies and props are added to the player record in the same frame, and only then
/// does the flying-coins effect start, showing what was added; so a scene load, a pool reset or a quit during the
/// flight loses nothing.
class RewardCells
{
public:
    /// How a grant shows itself.
    enum class Show
    {
        /// Coins fly from the cell and a weapon opens the new-weapon popup.
        Effects,
        /// Nothing shows (the window is leaving the screen): the record changes all the same.
        Quietly,
    };

    /// "Textures/UIGainRewardWindow/rewardBg_" + the type number.
    static std::string BackgroundPath(RewardTypeEnum type);
    /// The reward's icon: "Textures/rewardIcon" + "/coin/coinIcon_", "/prop/propIcon_" or "/weapon/weaponIcon_" +
    /// the value (a currency or prop by number); empty, logged, for a currency or prop that does not exist, and
    /// empty for other types.
    static std::string IconPath(const RewardConfigData& data);
    /// "x" + the amount with its unit and at most one decimal ("x0" for an amount that cannot be read).
    static std::string AmountText(const RewardConfigData& data);
    /// The amount as a whole amount: a decimal number or the "mantissa,exponent" form; nothing for any other text
    /// (infinite or not-a-number amounts included).
    static std::optional<Foundation::Long2> ReadAmount(const std::string& text);
    /// The currency a money reward names (by number or member name), if it names one.
    static std::optional<CoinType> ReadCoin(const std::string& value);
    /// The prop a prop reward names (by number or member name), if it names one.
    static std::optional<PropType> ReadProp(const std::string& value);

    /// Grants `data` `times` over: money by its currency, props (medkits and grenades; other props grant nothing),
    /// weapon pieces (amount and times taken as whole numbers), a whole weapon unlocked for free once whatever
    /// `times` is. With Show::Effects coins fly from `from` (a world point) to their counter and a weapon opens the
    /// new-weapon popup. A reward that cannot be read is logged and grants nothing.
    static void Grant(const RewardConfigData& data, float times, const engine::Vector3& from, Show show);
    /// The effects of granting `data` without the grant, for a reward credited already: coins fly from `from` to
    /// their counter, a whole weapon opens the new-weapon popup; other rewards show nothing.
    static void PlayEffects(const RewardConfigData& data, const engine::Vector3& from);
};

} // namespace Tarnwood
