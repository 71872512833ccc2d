#pragma once

#include "engine/base/Fields.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/player/PlayerRows.h"
#include "game/rules/RewardConfigData.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <optional>
#include <vector>

namespace Tarnwood {

struct QuestConfig;

/// A task of the battle pass's task tab: any daily task or achievement of the player's merged task view, shown as in
/// the task window, with a background by state. Claiming grants on the cell (coins fly to the balances) and opens no
/// reward window; the doubled claim after a rewarded advert grants every reward twice.
class UIBattleWindowItem_Task : public ScrollRectItem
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
    std::shared_ptr<engine::Sprite> _finishBgSp;
    std::shared_ptr<engine::Sprite> _noFinishBgSp;
    engine::Ref<engine::RectTransform> _selfRect;

    /// Binds the buttons.
    void Awake() override;
    int32_t Index() const override { return _index; }
    /// Moves to the entry's place and shows task view entry `value`.
    void SetIndex(int32_t value) override;
    /// Shows task view entry `index` (-1: the cell's own Index); an entry whose row is missing hides the cell.
    void InitData(int index);

    /// Grants every shown reward once, records the claim and tells the screens (59 or 60).
    void OnGainBtnClick();
    /// After a rewarded advert: the claim effect under the blocker, then every reward granted twice.
    void OnDoubleBtnClick();
    /// Closes the pass window.
    void OnGotoBtnClick();

    /// The entry shown, if any.
    const std::optional<PlayerTaskData>& Data() const { return _data; }

    ENGINE_FIELDS_DERIVED(UIBattleWindowItem_Task, ScrollRectItem, _itemBg, _iconBg, _icon, _rewardItems, _taskNameText,
                          _progressSlider, _progressSliderImg, _progressText, _gainBtn, _doubleBtn, _gotoBtn, _gouImg,
                          _anim, _finishBgSp, _noFinishBgSp, _selfRect)

private:
    /// Grants `rewards` `times` over and records the claim of `task`, unless it was claimed meanwhile.
    void Claim(const PlayerTaskData& task, const std::vector<RewardConfigData>& rewards, int times);

    std::optional<PlayerTaskData> _data;
    std::vector<RewardConfigData> _datas;
};

} // namespace Tarnwood
