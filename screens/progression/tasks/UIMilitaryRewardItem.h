#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/config/rows/MilitaryConfig.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <string>

namespace Tarnwood {

/// A reward step of a military rank: the reward's icon, name and amount (a weapon shows its star and power), the
/// claimable mark with its pulsing label, the lock while the step is above the points, and the claimed mark. A tap on
/// a claimable step records it (by the row's id) and opens the reward window, which grants it.
class UIMilitaryRewardItem : public engine::Behaviour
{
public:
    engine::Ref<engine::Image> _rewardBg;
    engine::Ref<MyButton> _selfBtn;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<engine::Image> _rewardImg;
    engine::Ref<engine::GameObject> _pieceIcon;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::GameObject> _canGainGo;
    engine::Ref<engine::GameObject> _canGainDescGo;
    engine::Ref<engine::GameObject> _lockGo;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<engine::GameObject> _starGo;
    engine::Ref<engine::GameObject> _powerGo;
    engine::Ref<MyTMP> _powerText;
    std::shared_ptr<engine::Sprite> _rewardBgSp_1;
    std::shared_ptr<engine::Sprite> _rewardBgSp_2;

    /// Binds the tap and starts the label's pulse.
    void Awake() override;
    /// Ends the pulse.
    void OnDestroy() override;

    /// Shows the reward step `row`.
    void InitData(const std::shared_ptr<const MilitaryConfig>& row);
    /// Claimable: reached and not recorded.
    void InitIsCanGain();
    /// The lock while the step is above the points.
    void InitIsLock();
    /// Claims a claimable step.
    void OnSelfBtnClick();
    void PlayDescAnim();
    void StopDescAnim();

    /// Whether the step can be claimed now.
    bool IsCanGain() const { return _isCanGain; }

    ENGINE_FIELDS_DERIVED(UIMilitaryRewardItem, engine::Behaviour, _rewardBg, _selfBtn, _nameText, _rewardImg,
                          _pieceIcon, _numText, _canGainGo, _canGainDescGo, _lockGo, _finishGo, _starGo, _powerGo,
                          _powerText, _rewardBgSp_1, _rewardBgSp_2)

private:
    std::shared_ptr<const MilitaryConfig> _config;
    std::string _reward;
    bool _isCanGain = false;
    engine::tween::Sequence _seq;
};

} // namespace Tarnwood
