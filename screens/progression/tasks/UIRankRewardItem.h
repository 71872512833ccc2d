#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/config/rows/MilitaryConfig.h"
#include "game/rules/RewardConfigData.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>

namespace Tarnwood {

/// A reward step inside the player's rank on the rank panel: the reward, the step's threshold (green once reached),
/// the claimable effect and a background by state (claimed with its mark, claimable, neither). A tap on a claimable
/// step opens the reward window (which grants it) and records the step by its row's id. The cell finds its widgets by
/// their child names: "icon", "text", "pieceIcon", "finishBg", "expText" and the effect "fx".
class UIRankRewardItem : public engine::Behaviour
{
public:
    std::shared_ptr<engine::Sprite> _hadGainSp;
    std::shared_ptr<engine::Sprite> _canGainSp;
    std::shared_ptr<engine::Sprite> _noGainSp;

    /// Finds the widgets, binds the tap and subscribes the military claims' event.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;

    /// Shows the step `row`.
    void InitData(const std::shared_ptr<const MilitaryConfig>& row);
    /// Redraws the state (nothing without a row).
    void InitIsCanGain();
    /// Claims a claimable step.
    void OnSelfBtnClick();

    /// The step shown (null before a fill).
    const std::shared_ptr<const MilitaryConfig>& Config() const { return _config; }
    /// The reward shown.
    const RewardConfigData& Data() const { return _data; }
    /// Whether the step can be claimed now.
    bool IsCanGain() const { return _isCanGain; }

    ENGINE_FIELDS_DERIVED(UIRankRewardItem, engine::Behaviour, _hadGainSp, _canGainSp, _noGainSp)

private:
    void FindWidgets();
    void OnMilitaryClaim(const BaseEventArgs& args);

    engine::Ref<MyButton> _selfBtn;
    engine::Ref<engine::Image> _rewardBg;
    engine::Ref<engine::Image> _rewardIcon;
    engine::Ref<MyTMP> _rewardNumText;
    engine::Ref<engine::GameObject> _pieceIcon;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<MyTMP> _expText;
    engine::Ref<engine::GameObject> _fxAnim;
    std::shared_ptr<const MilitaryConfig> _config;
    RewardConfigData _data;
    bool _isCanGain = false;
};

} // namespace Tarnwood
