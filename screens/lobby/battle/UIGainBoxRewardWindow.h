#pragma once

#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "screens/lobby/battle/UIGainRewardWindowBase.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace Tarnwood {

/// The chest reward window of treasure boxes, shop chests and the rank-up box (template
/// "Prefabs/UI/UIGainBoxRewardWindow/UIGainBoxRewardWindow"): the chest's picture above cells that also show what
/// each reward brings (UIGainBoxRewardWindowItem). It carries tutorial step 405: while that step is not complete,
/// the claim button shows only after 2 s, with the spotlight on it. See UIGainRewardWindowBase for opening,
/// filling and granting; fill it, then SetBoxType.
class UIGainBoxRewardWindow : public UIGainRewardWindowBase
{
public:
    /// Seconds of real time the claim button stays hidden during step 405.
    static constexpr float kGuideDelay = 2.0f;

    /// The chest's picture.
    engine::Ref<engine::Image> _boxIcon;
    /// The chests by type.
    std::shared_ptr<engine::Sprite> _goldSp;
    std::shared_ptr<engine::Sprite> _silverSp;
    std::shared_ptr<engine::Sprite> _normalSp;

    /// Shows the chest of `type` (Gold, Silver or Normal; any other value keeps the picture) at its native size.
    void SetBoxType(TreasureBoxType type);

    ENGINE_FIELDS_DERIVED(UIGainBoxRewardWindow, UIGainRewardWindowBase, _boxIcon, _goldSp, _silverSp, _normalSp)

protected:
    void FillCell(UIGainRewardWindowItem& cell, const RewardConfigData& reward, int index) override;
    void AfterFill() override;
    void BeforeClaim() override;
    void OnLeave() override;
    void CloseSelf() override;

private:
    ArcadeFramework::TimerEventHandle _guideTimer;
    bool _stepShown = false;
};

} // namespace Tarnwood
