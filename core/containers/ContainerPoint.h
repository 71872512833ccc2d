#pragma once

#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

/// A place handed out by a container: an offset in the local space of the container's root, with the layer of a
/// grid cell and the point's index in the container's list. The empty point (no root, all zero) means that no place
/// was available.
struct ContainerPoint
{
    /// The container's root.
    engine::Ref<engine::Transform> root;
    /// Position in the root's local space.
    engine::Vector3 offset;
    /// Layer of a grid cell (0 for fixed places).
    int layer = 0;
    /// The point's position in its container's point list.
    int index = 0;

    /// Sets the four fields.
    void Init(engine::Transform* pointRoot, engine::Vector3 pointOffset, int pointLayer, int pointIndex)
    {
        root = pointRoot;
        offset = pointOffset;
        layer = pointLayer;
        index = pointIndex;
    }
    /// The world position of `offset` in the root's space (the offset itself without a root).
    engine::Vector3 Position() const
    {
        const engine::Transform* t = root.Get();
        return t != nullptr ? t->TransformPoint(offset) : offset;
    }
    /// Whether this is the empty point.
    bool IsEmpty() const { return !root && offset.Equals(engine::Vector3::zero) && layer == 0 && index == 0; }
};

} // namespace ArcadeFramework
