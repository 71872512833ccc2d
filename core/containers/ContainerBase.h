#pragma once

#include "core/containers/ContainerPoint.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

/// Base of the containers that hand out places in a scene: a plain settings-bearing object that a component embeds
/// (its fields come from the component's saved data) and initialises once. The base hands out nothing.
class ContainerBase
{
public:
    virtual ~ContainerBase() = default;

    /// Computes the places from the settings.
    virtual void Init() {}
    /// A free place, or the empty point when none is left.
    virtual ContainerPoint UsePoint() { return {}; }
    /// Gives a place back (each place once: a place returned twice is handed out twice).
    virtual void ReturnPoint(const ContainerPoint& point) {}
    /// Adds a layer of places where the container has layers.
    virtual void AddLayer() {}

    /// The container's root.
    engine::Transform* Root() const { return _root.Get(); }

    /// The transform the places are relative to (setting).
    engine::Ref<engine::Transform> _root;

    ENGINE_FIELDS(ContainerBase, _root)
};

} // namespace ArcadeFramework
