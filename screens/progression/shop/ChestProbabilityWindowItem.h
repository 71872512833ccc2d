#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/TreasureProbabilityConfig.h"
#include "ui/lists/ScrollRectItem.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine
class MyTMP;

namespace Tarnwood {

/// One row of the drop-rate window: the reward's background, icon, count and name, and its rate.
class ChestProbabilityWindowItem : public ScrollRectItem
{
public:
    engine::Ref<engine::Image> _rewardBg;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::GameObject> _pieceIcon;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<MyTMP> _probabilityText;
    engine::Ref<engine::RectTransform> _selfRect;

    /// The list's entry shown.
    int32_t Index() const override { return _index; }
    /// Moves to the entry's place and shows the cached drop-rate row of that index.
    void SetIndex(int32_t value) override;
    /// Shows the row of Index.
    void InitData();

    /// The row shown (null when the index has none).
    const std::shared_ptr<const TreasureProbabilityConfig>& Config() const { return _config; }

    ENGINE_FIELDS_DERIVED(ChestProbabilityWindowItem, ScrollRectItem, _rewardBg, _icon, _numText, _pieceIcon, _nameText,
                          _probabilityText, _selfRect)

private:
    std::shared_ptr<const TreasureProbabilityConfig> _config;
};

} // namespace Tarnwood
