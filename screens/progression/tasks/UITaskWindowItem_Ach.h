#pragma once

#include "engine/base/Fields.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/config/rows/AchievementQuestConfig.h"
#include "game/player/PlayerRows.h"
#include "game/rules/RewardConfigData.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <vector>

namespace Tarnwood {

/// An achievement of the task window: icon, reward cells, name, description with its goal, progress, and the claim
/// button or the tick. Claiming plays the claim effect, then opens the reward window and moves the achievement on
/// to the next step of its chain (event 60).
class UITaskWindowItem_Ach : public engine::Behaviour
{
public:
    engine::Ref<engine::Image> _icon;
    std::vector<engine::Ref<UITaskRewardItem>> _rewardItems;
    engine::Ref<MyTMP> _taskNameText;
    engine::Ref<MyTMP> _taskDescText;
    engine::Ref<MyTMP> _progressText;
    engine::Ref<MyButton> _gainBtn;
    engine::Ref<engine::GameObject> _gouImg;
    engine::Ref<engine::SkeletonGraphic> _anim;
    engine::Ref<engine::RectTransform> _selfRect;

    /// Binds the claim button.
    void Awake() override;
    /// Shows achievement `index`; a task whose row is missing hides the cell (logged).
    void InitData(int index);
    /// Claims a finished, unclaimed achievement.
    void OnGainBtnClick();

    /// The achievement shown (null before a fill).
    const std::shared_ptr<AchievementTaskData>& Data() const { return _data; }
    /// The rewards shown, in order.
    const std::vector<RewardConfigData>& Rewards() const { return _datas; }

    ENGINE_FIELDS_DERIVED(UITaskWindowItem_Ach, engine::Behaviour, _icon, _rewardItems, _taskNameText, _taskDescText,
                          _progressText, _gainBtn, _gouImg, _anim, _selfRect)

private:
    std::shared_ptr<AchievementTaskData> _data;
    std::shared_ptr<const AchievementQuestConfig> _taskConfig;
    std::vector<RewardConfigData> _datas;
};

/// One row of the achievement list: two achievement cells, row r showing achievements 2r and 2r + 1 (a cell past the
/// list hides).
class UITaskWindowAllItem_Ach : public ScrollRectItem
{
public:
    std::vector<engine::Ref<UITaskWindowItem_Ach>> _items;
    engine::Ref<engine::RectTransform> _selfRect;

    int32_t Index() const override { return _index; }
    /// Moves to the row's place and fills its cells.
    void SetIndex(int32_t value) override;
    /// Fills the row's cells from its Index.
    void InitData();

    ENGINE_FIELDS_DERIVED(UITaskWindowAllItem_Ach, ScrollRectItem, _items, _selfRect)
};

} // namespace Tarnwood
