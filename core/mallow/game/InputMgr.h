#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace MallowFramework {

/// Quits the application while the back key (Escape on the desktop) is held down.
class InputMgr : public engine::Behaviour
{
public:
    /// Quits the application through the engine's normal quit.
    void ConfirmQuit();

    void Update() override;

    ENGINE_FIELDS_INHERIT(InputMgr, engine::Behaviour)
};

} // namespace MallowFramework
