#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace Tarnwood {

/// A scene prop that a player's bullet sets off when it strikes the prop's own collider (the explosive props).
class ShootableProp : public engine::Behaviour
{
public:
    /// The bullet's strike.
    virtual void Hit() = 0;

    ENGINE_FIELDS_INHERIT(ShootableProp, engine::Behaviour)
};

} // namespace Tarnwood
