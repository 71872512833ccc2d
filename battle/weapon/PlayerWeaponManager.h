#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class Weapon;
class WeaponData;

/// Creates and swaps the weapon object in a hand, from the object pool: on the battle character and on the lobby's
/// preview figure. A template that is missing, or that has no Weapon, is logged and gives no weapon.
class PlayerWeaponManager : public engine::Behaviour
{
public:
    /// Disposes the current weapon, takes the new one into `weaponRoot` and initialises it; null when it cannot be
    /// made (logged).
    Weapon* ChangeWeapon(std::shared_ptr<WeaponData> data, engine::Transform* weaponRoot);
    /// Takes "Prefabs/Models/Weapon/Weapon_" + `resourceName` from the pool into `weaponRoot` (zero local position
    /// and rotation, unit scale), names it `createName` and answers its Weapon; null when it cannot be made.
    Weapon* CreateWeapon(const std::string& resourceName, const std::string& createName, engine::Transform* weaponRoot);
    /// Disposes the current weapon and forgets it.
    void Dispose();

    /// The weapon in the hand, or null.
    Weapon* CurrentWeapon() const;

    ENGINE_FIELDS_INHERIT(PlayerWeaponManager, engine::Behaviour)

private:
    engine::Ref<Weapon> _currentWeapon;
};

} // namespace Tarnwood
