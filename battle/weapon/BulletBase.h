#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Tarnwood {

class WeaponData;

/// A bullet of the player's weapon: a pooled object that flies from where the weapon fired it and tests its path
/// every frame. The weapon takes it from the pool, places and initialises it, and listens for its end
/// (OnBulletDestroy); Dispose gives it back to the pool without that callback.
class BulletBase : public engine::Behaviour
{
public:
    /// Starts the flight: the weapon's view (its damage values), where and in which direction it was fired, and
    /// whether it is one of the pellets of the weapon's very last bullet.
    virtual void Init(std::shared_ptr<const WeaponData> weaponConfig, engine::Vector3 originPos,
                      engine::Vector3 originDir, bool isLast) = 0;
    /// One frame of flight.
    virtual void OnUpdate() = 0;
    /// Ends the flight and gives the object back to the pool.
    virtual void Dispose();

    /// Calls OnUpdate while the bullet flies.
    void Update() override;

    /// Called once with the bullet when it ends by a hit or its lifetime (not when disposed).
    engine::Action<BulletBase*> OnBulletDestroy;
    /// Whether the bullet flies.
    bool Alive = false;
    /// Whether it belongs to the weapon's very last shot.
    bool IsLastOne = false;

    ENGINE_FIELDS_INHERIT(BulletBase, engine::Behaviour)

protected:
    std::shared_ptr<const WeaponData> _weaponData;
    engine::Vector3 _originPos;
    engine::Vector3 _originDir;
};

} // namespace Tarnwood
