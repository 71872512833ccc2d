#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/SnipeStageConfig.h"
#include "game/rules/RewardConfigData.h"
#include "screens/lobby/GuideStepAtControl.h"
#include "ui/lists/ScrollRectItem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// One level of the sniper sub-window's list: its title, its state (locked under a mask, current, completed), its
/// rewards (the level's money first, then at most two rewards of its row) and its start buttons. The first cell
/// carries tutorial step ClickJujiPlay_210. A level not reached yet, or one without a row, cannot be started: the
/// buttons show tip 67. Over the daily limit of sniper games they show tip 198.
class UISniperLevelItem : public ScrollRectItem
{
public:
    /// Reward slots of a cell ("rewardItem_0" to "rewardItem_2" under the reward group).
    static constexpr int32_t kRewardSlots = 3;
    /// "Level {0}".
    static constexpr int32_t kTitleText = 195;
    /// Tip when no sniper game is left today.
    static constexpr int32_t kNoGamesLeftTip = 198;
    /// Tip for a level not reached yet.
    static constexpr int32_t kNotReachedTip = 67;
    /// Seconds of real time after filling before the first cell shows its tutorial step.
    static constexpr float kGuideDelay = 0.3f;
    /// Size of the spotlight's hole at the start button.
    static constexpr float kGuideMaskSize = 30.0f;

    engine::Ref<engine::GameObject> _completeNode;
    engine::Ref<engine::GameObject> _curNode;
    engine::Ref<engine::GameObject> _lockNode;
    engine::Ref<engine::GameObject> _mask;
    engine::Ref<MyTMP> _levelTitle;
    /// Holds the reward slots.
    engine::Ref<engine::Transform> _rewardGroup;
    engine::Ref<MyButton> _startBtn;
    engine::Ref<MyButton> _startAgainBtn;

    /// Finds the cell's own rect and binds both start buttons.
    void Awake() override;
    /// Ends the tutorial step's timer.
    void OnDestroy() override;

    /// The entry shown.
    int32_t Index() const override { return _index; }
    /// Shows entry `value`: moves to its place in the list, takes the chapter from the sub-window above and fills.
    void SetIndex(int32_t value) override;

    /// The row of (chapter, Index + 1), the state, the title, the rewards and the tutorial step.
    void InitData();
    /// The reward slots.
    void InitRewardData();
    /// On the first cell while step 210 is not complete: 0.3 s later raises the start button and shows the step.
    void InitGuide();
    /// Both start buttons.
    void OnStartBtnClick();
    /// Ends step 210 at the start button (lowers it, closes the spotlight, completes the step with its event).
    void OnStartBtnGuide();

    /// The level's rewards as the cell shows them: the money first, then the row's rewards.
    static std::vector<RewardConfigData> LevelRewards(const SnipeStageConfig& config);
    /// The row shown (null without one).
    const std::shared_ptr<const SnipeStageConfig>& Config() const { return _config; }
    /// The chapter taken from the sub-window.
    int32_t SelectChapter() const { return _selectChapter; }
    /// Whether the level shown is reached (its chapter is open and its current level is at least this one).
    bool IsReached() const;

    ENGINE_FIELDS_DERIVED(UISniperLevelItem, ScrollRectItem, _completeNode, _curNode, _lockNode, _mask, _levelTitle,
                          _rewardGroup, _startBtn, _startAgainBtn)

private:
    int32_t Level() const { return _index + 1; }

    engine::Ref<engine::RectTransform> _selfRect;
    std::shared_ptr<const SnipeStageConfig> _config;
    int32_t _selectChapter = 0;
    GuideStepAtControl _guide;
};

} // namespace Tarnwood
