/*
 * Passes a weapon to the action buttons and, on the first Init, builds the state machine that
 * switches between them. The machine keeps raw pointers to the buttons set at that moment; later
 * calls only rebind the weapon.
 */
#include "screens/progression/weapons/UIButtonGroup.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Buy.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Get.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Info.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Unlock.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Upgrade.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIButtonGroup, engine::Behaviour>("Tarnwood.UIButtonGroup");

} // namespace

// Defined here, where the button types that the header only forward-declares are complete.
UIButtonGroup::UIButtonGroup() = default;
UIButtonGroup::~UIButtonGroup() = default;

void UIButtonGroup::Init(const std::shared_ptr<WeaponData>& data)
{
    if (UIFuncBtn_Weapon_Buy* buy = _buyBtn.Get()) {
        buy->Init(data);
    }
    if (UIFuncBtn_Weapon_Get* get = _getBtn.Get()) {
        get->Init(data);
    }
    if (UIFuncBtn_Weapon_Info* info = _infoBtn.Get()) {
        info->Init(data);
    }
    if (UIFuncBtn_Weapon_Unlock* unlock = _unlockBtn.Get()) {
        unlock->Init(data);
    }
    if (UIFuncBtn_Weapon_Upgrade* upgrade = _upgradeBtn.Get()) {
        upgrade->Init(data);
    }
    // Adding the same keys again would throw. The machine also keeps its current state across a
    // rebind: if that is Buy, ChangeState(Buy) does nothing, while StartState(Buy) enters it
    // again.
    if (_fsm != nullptr) {
        return;
    }
    _fsm = std::make_unique<UIButtonStateFsm<WeaponBtnState>>();
    const std::pair<WeaponBtnState, IFuncButtonState*> states[] = {
        {WeaponBtnState::Buy, _buyBtn.Get()},         {WeaponBtnState::Get, _getBtn.Get()},
        {WeaponBtnState::Info, _infoBtn.Get()},       {WeaponBtnState::Unlock, _unlockBtn.Get()},
        {WeaponBtnState::Upgrade, _upgradeBtn.Get()},
    };
    for (const auto& [id, state] : states) {
        // A missing button stays unregistered, so ChangeState ignores its key and StartState
        // throws std::out_of_range.
        if (state == nullptr) {
            engine::Log::Error("The button group on '" + Name() + "' has no " + engine::EnumToString(id) +
                               " button; that face is never shown.");
            continue;
        }
        _fsm->AddState(id, state);
    }
}

} // namespace Tarnwood
