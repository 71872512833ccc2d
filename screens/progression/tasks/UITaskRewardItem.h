#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"

namespace engine {
class GameObject;
class Image;
class TmpText;
} // namespace engine

namespace Tarnwood {

/// A small reward cell of the task rows, the battle-pass and ranking cells and the main-task row (template
/// "Prefabs/UI/Components/UITaskRewardItem", placed in those screens' templates): its own image as background,
/// children "icon", "text" (the amount) and "pieceIcon" (the weapon-piece badge). InitData shows one reward of a
/// reward string; Recive grants it.
class UITaskRewardItem : public engine::Behaviour
{
public:
    /// The background (the cell's own image).
    engine::Ref<engine::Image> _rewardBg;
    /// The icon (child "icon").
    engine::Ref<engine::Image> _rewardIcon;
    /// The amount (child "text").
    engine::Ref<engine::TmpText> _rewardNumText;
    /// The weapon-piece badge (child "pieceIcon").
    engine::Ref<engine::GameObject> _pieceIcon;

    /// Shows a copy of `data`: "x" and the amount, the icon by type and value, the piece badge for pieces only. A
    /// cell whose widgets are not set finds them by their child names.
    void InitData(const RewardConfigData& data);
    /// Grants the reward `times` over (a whole weapon once, opening the new-weapon popup); currencies are credited
    /// at once and then fly to their counter. Other types grant nothing.
    void Recive(int times);

    /// The reward shown.
    const RewardConfigData& Data() const { return _data; }

    ENGINE_FIELDS_DERIVED(UITaskRewardItem, engine::Behaviour, _rewardBg, _rewardIcon, _rewardNumText, _pieceIcon)

private:
    void FindWidgets();

    RewardConfigData _data;
};

} // namespace Tarnwood
