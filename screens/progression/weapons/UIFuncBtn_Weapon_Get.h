#pragma once

#include "game/config/ConfigTypes.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

class MyTMP;

namespace Tarnwood {

/// The Get face of a weapon card, for a locked weapon that is earned rather than bought (a sign-in day, a rank, a
/// mission): the way to get it, and a tap that opens the screen of that way when the weapon names one.
class UIFuncBtn_Weapon_Get : public UIFuncBtn_Weapon
{
public:
    /// The way to get the weapon.
    engine::Ref<MyTMP> _text_getWay;

    /// Binds the tap.
    void Awake() override;
    /// Shows the way to get the weapon.
    void Enter() override;
    /// The callback, then the screen of the weapon's jump: the military rank or the sign-in calendar.
    void OnSelfBtnClick();

    /// Opens the screen a weapon's get way leads to, as a window over the current one; false for no jump.
    static bool OpenJump(JumpType jumpType);

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon_Get, UIFuncBtn_Weapon, _text_getWay)
};

} // namespace Tarnwood
