#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <any>
#include <vector>

namespace MallowFramework {

/// Base of the pooled UI effects: an effect taken from its pool is started with Init and its own arguments.
class UIFxModel : public engine::Behaviour
{
public:
    /// Starts the effect; each kind documents the arguments it reads.
    virtual void Init(const std::vector<std::any>& args) = 0;

    ENGINE_FIELDS_INHERIT(UIFxModel, engine::Behaviour)
};

} // namespace MallowFramework
