#pragma once

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace ArcadeFramework {

/// A mover that takes a transform to a (possibly moving) target along a curve, one call a frame.
class ICurveMove
{
public:
    virtual ~ICurveMove() = default;
    /// Keeps the transform to move and stops any move under way.
    virtual void Init(engine::Transform* selfTrans) = 0;
    /// One frame's step towards the target; true on the step that arrives (the transform then stands on it). The
    /// call after an arrival starts a new move from where the transform stands.
    virtual bool MoveToTarget(const engine::Vector3& targetPos) = 0;
};

} // namespace ArcadeFramework
