#pragma once

#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

namespace engine {
class GameObject;
class Image;
class TmpText;
} // namespace engine

namespace Tarnwood {

/// The Info face of a weapon card, for an owned weapon that cannot level up now: its level and its pieces
/// towards the next level (or the max mark); a tap opens the weapon detail window.
class UIFuncBtn_Weapon_Info : public UIFuncBtn_Weapon
{
public:
    /// The level.
    engine::Ref<engine::TmpText> _text_lv;
    /// Pieces held over the pieces the level-up costs.
    engine::Ref<engine::TmpText> _text_process;
    /// The max mark, in place of the piece text at the top level.
    engine::Ref<engine::GameObject> _node_maxText;
    /// The piece fill.
    engine::Ref<engine::Image> _img_process;

    /// Binds the tap.
    void Awake() override;
    /// Shows the level and the pieces.
    void Enter() override;
    /// The callback, then the weapon detail window.
    void OnSelfBtnClick();

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon_Info, UIFuncBtn_Weapon, _text_lv, _text_process, _node_maxText, _img_process)
};

} // namespace Tarnwood
