#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/BattleConfig.h"
#include "screens/progression/tasks/UIMissRewardItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyTMP.h"

#include <memory>

namespace Tarnwood {

/// One battle-pass level of the level list (level Index + 1): its number, light once reached, the bar from the
/// level before, and its two track cells. A level missing from the table leaves the cell as it was.
class UIMissionWindowItem : public ScrollRectItem
{
public:
    engine::Ref<engine::GameObject> _lightBg;
    engine::Ref<engine::GameObject> _darkBg;
    engine::Ref<MyTMP> _lvText;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<UIMissRewardItem> _normalItem;
    engine::Ref<UIMissRewardItem> _highItem;
    engine::Ref<engine::RectTransform> _selfRect;

    int32_t Index() const override { return _index; }
    /// Moves to the level's place and shows it.
    void SetIndex(int32_t value) override;
    /// Shows level Index + 1.
    void InitData();

    /// The level shown (null before a fill).
    const std::shared_ptr<const BattleConfig>& Config() const { return _config; }

    ENGINE_FIELDS_DERIVED(UIMissionWindowItem, ScrollRectItem, _lightBg, _darkBg, _lvText, _expSlider, _normalItem,
                          _highItem, _selfRect)

private:
    std::shared_ptr<const BattleConfig> _config;
};

} // namespace Tarnwood
