#pragma once

#include "engine/base/Fields.h"
#include "screens/lobby/battle/UIGainRewardWindowBase.h"

namespace Tarnwood {

/// The general reward window (template "Prefabs/UI/UIGainRewardWindow/UIGainRewardWindow"): one cell per reward
/// and a claim button; on request (SetDoubleWin) a plain claim beside a doubled claim through a rewarded advert.
/// See UIGainRewardWindowBase for opening, filling and granting.
class UIGainRewardWindow : public UIGainRewardWindowBase
{
public:
    /// The double-claim group: `_claimBtn_2` (claim) and `_claimBtn_ads` (claim twice after an advert).
    engine::Ref<engine::GameObject> _doubleGo;
    engine::Ref<MyButton> _claimBtn_2;
    engine::Ref<MyButton> _claimBtn_ads;

    /// Binds the claim buttons.
    void Awake() override;
    /// The base's opening, with the double-claim group hidden.
    void InitWindow(const std::any& arg) override;
    /// Hides the single claim button and shows the double-claim group.
    void SetDoubleWin();

    ENGINE_FIELDS_DERIVED(UIGainRewardWindow, UIGainRewardWindowBase, _doubleGo, _claimBtn_2, _claimBtn_ads)

protected:
    void FillCell(UIGainRewardWindowItem& cell, const RewardConfigData& reward, int index) override;
    void CloseSelf() override;
};

} // namespace Tarnwood
