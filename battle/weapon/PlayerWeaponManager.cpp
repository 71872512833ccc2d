/*
 * Swaps the weapon held under a hand. The old one is disposed first, then an instance of the
 * template comes from the pool, its local placement is reset and its Weapon is initialised.
 * ChangeWeapon runs this whole path and records the result in `_currentWeapon`; CreateWeapon alone
 * neither initialises nor records what it makes, so those steps fall to its caller.
 */
#include "battle/weapon/PlayerWeaponManager.h"

#include "battle/weapon/Weapon.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/PrefabPath.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<PlayerWeaponManager, engine::Behaviour>("Tarnwood.PlayerWeaponManager");

} // namespace

Weapon* PlayerWeaponManager::CurrentWeapon() const
{
    return _currentWeapon.Get();
}

Weapon* PlayerWeaponManager::ChangeWeapon(std::shared_ptr<WeaponData> data, engine::Transform* weaponRoot)
{
    // Comes before the checks, so a change that fails leaves the hand empty instead of keeping the
    // old weapon.
    Dispose();
    if (data == nullptr || data->Config == nullptr) {
        engine::Log::Error("A weapon without a row in the weapon table cannot be taken into the hand.");
        return nullptr;
    }
    Weapon* weapon = CreateWeapon(data->Config->resourceName, data->Config->createName, weaponRoot);
    if (weapon == nullptr) {
        return nullptr;
    }
    weapon->Init(std::move(data));
    _currentWeapon = weapon;
    return weapon;
}

Weapon* PlayerWeaponManager::CreateWeapon(const std::string& resourceName, const std::string& createName,
                                          engine::Transform* weaponRoot)
{
    const std::string path = PrefabPath::weaponPath + ("Weapon_" + resourceName);
    if (engine::Resources::Load<engine::Prefab>(path) == nullptr) {
        engine::Log::Error("No weapon template at '" + path + "'.");
        return nullptr;
    }
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, weaponRoot);
    if (go == nullptr) {
        return nullptr;
    }
    engine::Transform* t = go->GetTransform();
    // A pooled object can carry the placement of its last use, so position, rotation and scale are
    // all rewritten.
    t->SetParent(weaponRoot, false);
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalRotation(engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3::one);
    if (!createName.empty()) {
        go->SetName(createName);
    }
    Weapon* weapon = go->GetComponent<Weapon>();
    if (weapon == nullptr) {
        engine::Log::Error("The weapon template '" + path + "' has no Weapon.");
        // The object has already left the pool, so it goes back before null is answered.
        engine::PoolManager::Instance().Return(go);
    }
    return weapon;
}

void PlayerWeaponManager::Dispose()
{
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->Dispose();
    }
    // The disposed weapon is back in the pool and may be handed to someone else, so the reference
    // must not survive.
    _currentWeapon = nullptr;
}

} // namespace Tarnwood
