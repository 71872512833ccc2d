#pragma once

#include "core/numbers/Long2.h"
#include "engine/base/Fields.h"
#include "engine/tween/Tween.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"

#include <vector>

namespace engine {
class Slider;
}

namespace Tarnwood {

struct WeaponData;

/// A cell of the chest reward window: a reward cell that also shows what the reward brings. A currency or prop
/// shows the amount owned ("Owned: 1.2K"), counting up to owned + the reward once the cell has popped in; weapon
/// pieces show the weapon's unlock bar (locked) or upgrade bar (owned) counting up the same way, with a "ready"
/// line once the pieces will suffice.
class UIGainBoxRewardWindowItem : public UIGainRewardWindowItem
{
public:
    /// Seconds the totals and bars count up.
    static constexpr float kCountTime = 0.6f;

    /// "Owned: N" of a currency or prop.
    engine::Ref<MyTMP> _totalText;
    /// The upgrade bar of an owned weapon, its level, its "n/m" and its ready line.
    engine::Ref<engine::Slider> _upgradeSlider;
    engine::Ref<MyTMP> _lvText;
    engine::Ref<MyTMP> _progressText_up;
    engine::Ref<engine::GameObject> _descTextGo_Upgrade;
    /// The unlock bar of a locked weapon, its "n/m" and its ready line.
    engine::Ref<engine::Slider> _unlockSlider;
    engine::Ref<MyTMP> _progressText_unlock;
    engine::Ref<engine::GameObject> _descTextGo_Unlock;

    /// Shows `data` as a reward cell does, then its totals; they count up when the pop-in flash has played.
    /// `before` are the rewards of the window's earlier cells: those of the same currency, prop or weapon count into
    /// this cell's start, so that a box holding coins twice shows the second cell counting on from the first and
    /// the last one ending at what the claim leaves.
    void InitData(const RewardConfigData& data, int index, const std::vector<RewardConfigData>& before = {});
    /// The totals before the reward: the owned amount, or the weapon's bar at its pieces now. A weapon the
    /// collection does not know hides both bars.
    void InitTotalData();
    /// The totals counting up to what the reward brings.
    void DoAnimTotalData();
    /// The owned amount from `startNum`, counting to `endNum` over 0.6 s when `isAnim`.
    void InitTotalText(Foundation::Long2 startNum, Foundation::Long2 endNum, bool isAnim);
    /// The weapon's bar: unlock bar when locked, upgrade bar (with level `lv`) when owned, at `startNum` of
    /// `maxNum` pieces, counting to `endNum` over 0.6 s when `isAnim`; the ready line shows when `endNum` reaches
    /// `maxNum`.
    void InitSlider(bool isUnlock, int startNum, int maxNum, int lv, int endNum, bool isAnim);

    ENGINE_FIELDS_DERIVED(UIGainBoxRewardWindowItem, UIGainRewardWindowItem, _totalText, _upgradeSlider, _lvText,
                          _progressText_up, _descTextGo_Upgrade, _unlockSlider, _progressText_unlock,
                          _descTextGo_Unlock)

private:
    void HideBars();
    bool OwnedAmount(Foundation::Long2& owned) const;
    static void ShowBar(engine::Slider* slider, MyTMP* text, int value, int maxNum);
    /// The pieces the weapon has, with those of the earlier cells.
    int PiecesNow(const WeaponData& weapon) const;

    /// What the earlier cells of the same currency or prop bring, and of the same weapon's pieces.
    Foundation::Long2 _earlier;
    int _earlierPieces = 0;

    engine::tween::Tween _countTween;
};

} // namespace Tarnwood
