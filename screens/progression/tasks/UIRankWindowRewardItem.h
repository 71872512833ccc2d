#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerRows.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <optional>

namespace Tarnwood {

/// A leaderboard reward of the ranking window: the place to reach, the reward, and by state the not-reached mark,
/// the claim button or the claimed mark. Claiming opens the reward window (which grants it) and records the claim.
class UIRankWindowRewardItem : public ScrollRectItem
{
public:
    engine::Ref<engine::Image> _bg;
    engine::Ref<MyTMP> _numText;
    engine::Ref<UITaskRewardItem> _rewardItem;
    engine::Ref<engine::GameObject> _notFinishGo;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<MyButton> _gainBtn;
    engine::Ref<engine::RectTransform> _selfRect;

    /// Binds the claim button.
    void Awake() override;
    int32_t Index() const override { return _index; }
    /// Moves to the entry's place and shows reward entry `value`.
    void SetIndex(int32_t value) override;
    /// Shows reward entry Index.
    void InitData();
    /// Claims a reached, unclaimed reward.
    void OnGainBtnClick();

    /// The entry shown, if any.
    const std::optional<RankRewardData>& Data() const { return _data; }

    ENGINE_FIELDS_DERIVED(UIRankWindowRewardItem, ScrollRectItem, _bg, _numText, _rewardItem, _notFinishGo, _finishGo,
                          _gainBtn, _selfRect)

private:
    std::optional<RankRewardData> _data;
};

} // namespace Tarnwood
