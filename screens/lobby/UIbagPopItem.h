#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"

#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// One entry of the bag: an item's background, icon and count (an add mark instead of the count while none is
/// held). A tap opens the item's preview above the bag.
class UIbagPopItem : public engine::Behaviour
{
public:
    engine::Ref<engine::Image> _rewardBg;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _numText;
    /// The button over the entry.
    engine::Ref<MyButton> _rewardBgBtn;
    /// The weapon-piece mark.
    engine::Ref<engine::GameObject> _pieceIcon;
    /// Shown instead of the count when none is held.
    engine::Ref<engine::GameObject> _addIcon;

    /// Binds the entry's button.
    void Awake() override;

    /// Stores `data` and shows it.
    void InitData(const RewardConfigData& data);
    /// Opens the preview of the entry's item.
    void OnRewardBgBtnClick();

    /// The item shown.
    const RewardConfigData& Data() const { return _data; }

    /// What an entry and a preview share: the background of the reward's type, its icon at native size and the
    /// piece mark for weapon pieces.
    static void ShowLook(const RewardConfigData& data, engine::Image* background, engine::Image* icon,
                         engine::GameObject* pieceIcon);
    /// The reward's icon path: by type a coin, prop or weapon icon followed by the value; empty for other types.
    static std::string IconPath(const RewardConfigData& data);

    ENGINE_FIELDS_DERIVED(UIbagPopItem, engine::Behaviour, _rewardBg, _icon, _numText, _rewardBgBtn, _pieceIcon,
                          _addIcon)

private:
    RewardConfigData _data;
};

} // namespace Tarnwood
