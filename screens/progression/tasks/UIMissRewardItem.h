#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/config/rows/BattleConfig.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <string>

namespace Tarnwood {

/// The track a battle-pass reward cell shows.
enum class UIMissRewardItemType : int32_t
{
    Normol = 1,
    High = 2,
};
ENGINE_ENUM_NAMES(UIMissRewardItemType, Normol, High)

/// One track's reward of a battle-pass level: the icon, the amount (none for a weapon), the piece badge or the weapon
/// star, and the marks: claimable (with its pulsing label), claimed, and on the high track not reached. A tap on a
/// claimable cell records the level's claim on its track and opens the reward window, which grants it.
class UIMissRewardItem : public engine::Behaviour
{
public:
    /// The track (set in the template).
    UIMissRewardItemType _type = UIMissRewardItemType::Normol;
    engine::Ref<MyButton> _selfBtn;
    engine::Ref<engine::GameObject> _pieceIcon;
    engine::Ref<engine::Image> _rewardImg;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::GameObject> _canGainGo;
    engine::Ref<engine::GameObject> _canGainDescGo;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<engine::GameObject> _notPassGo;
    engine::Ref<engine::GameObject> _starGo;

    /// Binds the tap, subscribes the battle points' event and starts the label's pulse.
    void Awake() override;
    /// Unsubscribes and ends the pulse.
    void OnDestroy() override;

    /// Shows the track's reward of the level `config`.
    void InitData(const std::shared_ptr<const BattleConfig>& config);
    /// Redraws the marks from the battle points and the claims.
    void InitIsCanGain();
    /// Claims the reward when the cell is claimable.
    void OnSelfBtnClick();
    /// Starts the claimable label's endless pulse.
    void PlayDescAnim();
    /// Ends the pulse.
    void StopDescAnim();

    /// Whether the cell can be claimed now.
    bool IsCanGain() const { return _isCanGain; }
    /// The track's reward string.
    const std::string& Reward() const { return _reward; }

    ENGINE_FIELDS_DERIVED(UIMissRewardItem, engine::Behaviour, _type, _selfBtn, _pieceIcon, _rewardImg, _numText,
                          _canGainGo, _canGainDescGo, _finishGo, _notPassGo, _starGo)

private:
    void OnBattlePoint(const BaseEventArgs& args);

    std::shared_ptr<const BattleConfig> _config;
    std::string _reward;
    bool _isCanGain = false;
    engine::tween::Sequence _seq;
};

} // namespace Tarnwood
