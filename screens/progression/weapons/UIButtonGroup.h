#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "screens/progression/weapons/UIButtonStateFsm.h"

#include <cstdint>
#include <memory>

namespace Tarnwood {

class UIFuncBtn_Weapon_Buy;
class UIFuncBtn_Weapon_Get;
class UIFuncBtn_Weapon_Info;
class UIFuncBtn_Weapon_Unlock;
class UIFuncBtn_Weapon_Upgrade;
class WeaponData;

/// The faces of a weapon card's action button.
enum class WeaponBtnState : int32_t
{
    None = 0,
    Upgrade = 1,
    Info = 2,
    Unlock = 3,
    Get = 4,
    Buy = 5,
};
ENGINE_ENUM_NAMES(WeaponBtnState, None, Upgrade, Info, Unlock, Get, Buy)

/// The five action buttons of a weapon card and the state machine that makes one of them current:
///
///     group->Init(weapon);                          // binds the weapon and hides all five
///     group->FSM()->StartState(WeaponBtnState::Buy); // shows the one face
class UIButtonGroup : public engine::Behaviour
{
public:
    engine::Ref<UIFuncBtn_Weapon_Buy> _buyBtn;
    engine::Ref<UIFuncBtn_Weapon_Get> _getBtn;
    engine::Ref<UIFuncBtn_Weapon_Info> _infoBtn;
    engine::Ref<UIFuncBtn_Weapon_Unlock> _unlockBtn;
    engine::Ref<UIFuncBtn_Weapon_Upgrade> _upgradeBtn;

    UIButtonGroup();
    ~UIButtonGroup() override;

    /// Binds `data` to the five buttons (Buy, Get, Info, Unlock, Upgrade), which hides them; the first call also
    /// makes the machine and registers the buttons that are set (Buy, Get, Info, Unlock, Upgrade).
    void Init(const std::shared_ptr<WeaponData>& data);
    /// The machine, made by the first Init (null before).
    UIButtonStateFsm<WeaponBtnState>* FSM() const { return _fsm.get(); }

    ENGINE_FIELDS_DERIVED(UIButtonGroup, engine::Behaviour, _buyBtn, _getBtn, _infoBtn, _unlockBtn, _upgradeBtn)

private:
    std::unique_ptr<UIButtonStateFsm<WeaponBtnState>> _fsm;
};

} // namespace Tarnwood
