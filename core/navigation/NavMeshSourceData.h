#pragma once

#include "engine/nav/NavMeshTypes.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace ArcadeFramework {

/// One object's share of the run-time navigation mesh: its mesh, placed where the object stood when the data was
/// made, and whether it is registered with DynamicNavMeshBuilder (at most once).
class NavMeshSourceData
{
public:
    /// Takes the mesh of the object's MeshFilter at the object's current place (area 0). An object without a mesh
    /// logs an error and never registers.
    explicit NavMeshSourceData(engine::Transform* meshTrans);

    /// Registers the source with the builder (made on demand) unless registered already; rebuilds when `update`. Once
    /// the builder is gone only the flag changes.
    void AddToNavMeshBuilder(bool update);
    /// Unregisters the source when registered; rebuilds when `update`. Once the builder is gone only the flag
    /// changes.
    void RemoveFromNavMeshBuilder(bool update);

    /// Whether the source is registered.
    bool InMeshBuilder() const { return _inMeshBuilder; }
    /// The build source.
    const engine::NavMeshBuildSource& Source() const { return _source; }
    /// Whether the object had a mesh to give.
    bool HasMesh() const { return _source.geometry != nullptr; }

private:
    bool _inMeshBuilder = false;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::NavMeshBuildSource _source;
};

} // namespace ArcadeFramework
