#pragma once

#include "core/base/MonoSingleton.h"
#include "engine/base/Bounds.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshTypes.h"

#include <memory>
#include <vector>

namespace ArcadeFramework {

/// A navigation mesh rebuilt at run time from the meshes of tagged scene objects (NavMeshSourceTag). The mesh covers
/// a box of `_size` that follows the builder's object in steps of a tenth of its size; it is made and added to the
/// navigation system on the first rebuild and lives as long as the builder. Made on first use and kept across scene
/// loads; once destroyed it answers no instance for the rest of the run. Main thread only.
class DynamicNavMeshBuilder : public MonoSingleton<DynamicNavMeshBuilder>
{
public:
    /// Appends a source; rebuilds when `update`.
    void RegisterMeshSource(const engine::NavMeshBuildSource& source, bool update);
    /// Removes the first equal source; rebuilds when `update`.
    void UnRegisterMeshSource(const engine::NavMeshBuildSource& source, bool update);
    /// Rebuilds the whole mesh from the sources now, within BuildBounds().
    void UpdateNavMesh();

    /// The box that is built: `_size` round the builder's position, quantised per axis to a tenth of the size.
    engine::Bounds BuildBounds() const;
    /// The sources that make up the mesh, in the order they came.
    const std::vector<engine::NavMeshBuildSource>& SourceList() const { return _sourceList; }
    /// The mesh (null before the first rebuild).
    const std::shared_ptr<engine::NavMeshData>& Data() const { return _navMeshData; }

    /// Takes the mesh out of the navigation system, then ends the singleton.
    void OnDestroy() override;

    /// Size of the box that is built.
    engine::Vector3 _size{200.0f, 20.0f, 200.0f};

    ENGINE_FIELDS_DERIVED(DynamicNavMeshBuilder, engine::Behaviour, _size)

private:
    std::shared_ptr<engine::NavMeshData> _navMeshData;
    engine::NavMeshDataInstance _navMeshDataInstance;
    std::vector<engine::NavMeshBuildSource> _sourceList;
};

} // namespace ArcadeFramework
