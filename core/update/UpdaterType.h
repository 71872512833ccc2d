#pragma once

#include "engine/base/Action.h"
#include "engine/base/EnumNames.h"

namespace ArcadeFramework {

/// Which pass of the frame ticks a listener.
enum class UpdaterType
{
    /// Every frame.
    Update = 0,
    /// Every fixed physics step.
    FixedUpdate = 1,
    /// Every frame, after all ordinary frame work.
    LateUpdate = 2,
    /// Every frame, after the camera rig has moved the cameras for the frame (late-frame listeners run before it):
    /// the pass that places screen marks over world points, so that they sit on their targets in the picture.
    AfterCamera = 3,
};
ENGINE_ENUM_NAMES(UpdaterType, Update, FixedUpdate, LateUpdate, AfterCamera)

/// Asked every tick of a listener; true ends it.
using BreakConditionHandler = engine::Func<bool>;

} // namespace ArcadeFramework
