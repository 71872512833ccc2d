#pragma once

#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

namespace engine {
class TmpText;
} // namespace engine

namespace Tarnwood {

/// The Upgrade face of a weapon card, for an owned weapon with the pieces for its next level: its level and its
/// pieces; a tap opens the weapon detail window, where the level-up is paid.
class UIFuncBtn_Weapon_Upgrade : public UIFuncBtn_Weapon
{
public:
    /// The level.
    engine::Ref<engine::TmpText> _text_lv;
    /// Pieces held over the pieces the level-up costs.
    engine::Ref<engine::TmpText> _text_process;

    /// Binds the tap.
    void Awake() override;
    /// Shows the level and the pieces.
    void Enter() override;
    /// The callback, then the weapon detail window.
    void OnSelfBtnClick();

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon_Upgrade, UIFuncBtn_Weapon, _text_lv, _text_process)
};

} // namespace Tarnwood
