#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/OfferStageConfig.h"
#include "game/config/rows/OfferTaskConfig.h"
#include "game/player/PlayerRows.h"
#include "game/rules/RewardConfigData.h"
#include "screens/lobby/GuideStepAtControl.h"
#include "ui/lists/ScrollRectItem.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
} // namespace engine
class MyButton;

namespace Tarnwood {

class UIGainRewardWindowItem;

/// One held bounty task of the Special Ops tab: its background by state (hard, normal, finished), the hard mark,
/// the picture of its stage's type, its reward, and a play button (unfinished) or a claim button (finished). The
/// first cell carries tutorial step ClickJujiPlay_210. A task whose task or stage row is missing is logged and
/// offers neither play nor claim.
class UIOfferTaskWindowItem : public ScrollRectItem
{
public:
    /// Seconds of real time after filling before the first cell shows its tutorial step.
    static constexpr float kGuideDelay = 0.3f;
    /// Size of the spotlight's hole at the play button.
    static constexpr float kGuideMaskSize = 25.0f;
    /// The tint of a finished task's stage picture and its plate.
    static constexpr float kFinishedGrey = 0.56f;

    engine::Ref<engine::Image> _itemBg;
    /// Shown for a hard task.
    engine::Ref<engine::GameObject> _hardImg;
    engine::Ref<engine::Image> _iconBg;
    /// The picture of the stage's type.
    engine::Ref<engine::Image> _icon;
    /// Shown for a finished task.
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<UIGainRewardWindowItem> _rewardItem;
    engine::Ref<MyButton> _playBtn;
    engine::Ref<MyButton> _gainBtn;
    /// The backgrounds of a hard, a normal and a finished task.
    std::shared_ptr<engine::Sprite> _hardSp;
    std::shared_ptr<engine::Sprite> _normalSp;
    std::shared_ptr<engine::Sprite> _finishSp;

    /// Finds the cell's own rect and binds the buttons.
    void Awake() override;
    /// Ends the tutorial step's timer.
    void OnDestroy() override;

    /// The entry shown.
    int32_t Index() const override { return _index; }
    /// Shows entry `value`: moves to its place in the list, then fills.
    void SetIndex(int32_t value) override;

    /// Shows held task Index (a cell past the held tasks keeps what it shows).
    void InitData();
    /// Starts the task's bounty stage.
    void OnPlayBtnClick();
    /// Takes a finished task's reward through the reward window (with its doubled claim) and removes the task.
    void OnGainBtnClick();
    /// On the first cell while step 210 is not complete: 0.3 s later raises the play button and shows the step.
    void InitGuide();
    /// Ends step 210 at the play button (lowers it, closes the spotlight, completes the step with its event).
    void OnStartBtnGuide();

    /// The held task shown (null before a fill).
    const std::shared_ptr<PlayerOfferTaskData>& Data() const { return _data; }
    /// Its row (null when missing).
    const std::shared_ptr<const OfferTaskConfig>& Config() const { return _config; }
    /// Its stage's row (null when missing).
    const std::shared_ptr<const OfferStageConfig>& StageConfig() const { return _stageConfig; }

    ENGINE_FIELDS_DERIVED(UIOfferTaskWindowItem, ScrollRectItem, _itemBg, _hardImg, _iconBg, _icon, _finishGo,
                          _rewardItem, _playBtn, _gainBtn, _hardSp, _normalSp, _finishSp)

private:
    bool Playable() const { return _data != nullptr && _config != nullptr && _stageConfig != nullptr; }

    engine::Ref<engine::RectTransform> _selfRect;
    std::shared_ptr<PlayerOfferTaskData> _data;
    std::shared_ptr<const OfferTaskConfig> _config;
    std::shared_ptr<const OfferStageConfig> _stageConfig;
    RewardConfigData _rewardData;
    GuideStepAtControl _guide;
};

} // namespace Tarnwood
