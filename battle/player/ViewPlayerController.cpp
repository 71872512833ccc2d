/*
 * Shows a weapon in the hand of a character model and gives the model the matching animations.
 * Awake must have found the weapon manager before ChangeWeapon can put anything in the hand;
 * Dispose clears the weapon and returns the object to the pool.
 */
#include "battle/player/ViewPlayerController.h"

#include "battle/weapon/PlayerWeaponManager.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/rules/WeaponData.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<ViewPlayerController, engine::Behaviour>("Tarnwood.ViewPlayerController");

} // namespace

void ViewPlayerController::Awake()
{
    _weaponManager = GetGameObject()->GetComponent<PlayerWeaponManager>();
}

void ViewPlayerController::ChangeWeapon(std::shared_ptr<WeaponData> data)
{
    if (data == nullptr || data->WeaponId == _currentWeaponId) {
        return;
    }
    // The id is read before data is moved into the manager below.
    _currentWeaponId = data->WeaponId;
    PlayerWeaponManager* manager = _weaponManager.Get();
    if (manager == nullptr) {
        return;
    }
    Weapon* weapon = manager->ChangeWeapon(std::move(data), _rightHand.Get());
    engine::Animator* animator = _animator.Get();
    // A weapon without a view controller leaves the animator as it was.
    if (weapon != nullptr && animator != nullptr && weapon->ViewAnimController() != nullptr) {
        animator->SetRuntimeAnimatorController(weapon->ViewAnimController());
    }
}

void ViewPlayerController::Dispose()
{
    // Forgetting the id lets the same weapon be shown again when the pooled object is reused.
    _currentWeaponId = -1;
    if (PlayerWeaponManager* manager = _weaponManager.Get()) {
        manager->Dispose();
    }
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace Tarnwood
