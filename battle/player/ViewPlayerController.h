#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace Tarnwood {

class PlayerWeaponManager;
class WeaponData;

/// The figure on the lobby's main page ("Prefabs/Models/Player/Player_Bow") holding the selected weapon: a new
/// weapon swaps the battle weapon object in its right hand (from the pool, fully initialised, never fired) and the
/// figure's animations to the weapon's lobby controller. The weapon already shown is left alone.
class ViewPlayerController : public engine::Behaviour
{
public:
    /// Takes the weapon manager of the same object.
    void Awake() override;

    /// Shows `data`'s weapon, unless it is the one shown.
    void ChangeWeapon(std::shared_ptr<WeaponData> data);
    /// Forgets the weapon shown, gives it back and gives the figure back to the pool.
    void Dispose();

    /// The id of the weapon shown; -1 for none.
    int CurrentWeaponId() const { return _currentWeaponId; }
    /// The figure's animator.
    engine::Animator* Animator() const { return _animator.Get(); }
    /// Where the weapon is held.
    engine::Transform* RightHand() const { return _rightHand.Get(); }
    /// The weapon manager.
    PlayerWeaponManager* WeaponManager() const { return _weaponManager.Get(); }

    ENGINE_FIELDS_DERIVED(ViewPlayerController, engine::Behaviour, _rightHand, _animator)

private:
    engine::Ref<engine::Transform> _rightHand;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<PlayerWeaponManager> _weaponManager;
    int _currentWeaponId = -1;
};

} // namespace Tarnwood
