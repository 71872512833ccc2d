#pragma once

#include "engine/base/Fields.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/DailyQuestConfig.h"
#include "game/player/PlayerRows.h"
#include "game/rules/RewardConfigData.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <vector>

namespace Tarnwood {

/// A daily task of the task window: icon on its numbered background, reward cells, name, bar and progress, and by
/// state the go-to button, claim and claim-double (after a rewarded advert), or the tick. A claimable task loops its
/// "idle" effect. The cell shares the player's task object and marks it claimed.
class UITaskWindowItem_Daily : public ScrollRectItem
{
public:
    engine::Ref<engine::Image> _itemBg;
    engine::Ref<engine::Image> _iconBg;
    engine::Ref<engine::Image> _icon;
    std::vector<engine::Ref<UITaskRewardItem>> _rewardItems;
    engine::Ref<MyTMP> _taskNameText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Image> _progressSliderImg;
    engine::Ref<MyTMP> _progressText;
    engine::Ref<MyButton> _gainBtn;
    engine::Ref<MyButton> _doubleBtn;
    engine::Ref<MyButton> _gotoBtn;
    engine::Ref<engine::GameObject> _gouImg;
    engine::Ref<engine::SkeletonGraphic> _anim;
    engine::Ref<engine::RectTransform> _selfRect;

    /// Binds the buttons.
    void Awake() override;

    int32_t Index() const override { return _index; }
    /// Moves to the entry's place and shows daily task `value`.
    void SetIndex(int32_t value) override;
    /// Shows daily task `index` (-1: the cell's own Index). A task whose row is missing hides the cell (logged).
    void InitData(int index);

    /// Opens the reward window with the rewards, marks the task claimed and re-sorts the list (event 59).
    void OnGainBtnClick();
    /// After a rewarded advert: the claim effect under the blocker, then the claim with every reward twice.
    void OnDoubleBtnClick();
    /// Closes the task window.
    void OnGotoBtnClick();

    /// The task shown (null before a fill or when its row is missing).
    const std::shared_ptr<DailyTaskData>& Data() const { return _data; }
    /// The rewards shown, in order.
    const std::vector<RewardConfigData>& Rewards() const { return _datas; }

    ENGINE_FIELDS_DERIVED(UITaskWindowItem_Daily, ScrollRectItem, _itemBg, _iconBg, _icon, _rewardItems, _taskNameText,
                          _progressSlider, _progressSliderImg, _progressText, _gainBtn, _doubleBtn, _gotoBtn, _gouImg,
                          _anim, _selfRect)

private:
    TaskScreens::TaskCellView View() const;

    std::shared_ptr<DailyTaskData> _data;
    std::shared_ptr<const DailyQuestConfig> _taskConfig;
    std::vector<RewardConfigData> _datas;
};

} // namespace Tarnwood
