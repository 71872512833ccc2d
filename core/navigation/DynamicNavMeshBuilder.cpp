/*
 * Keeps a list of geometry sources and builds one navigation mesh from them, inside a box around
 * this object. Registering or unregistering a source changes the list and, if asked, rebuilds at
 * once; passing false for `update` lets several changes share one later UpdateNavMesh call. The
 * mesh data is created and added on the first build and updated in place afterwards.
 */
#include "core/navigation/DynamicNavMeshBuilder.h"

#include "engine/nav/NavMeshBuilder.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace ArcadeFramework {

namespace {

const auto kRegistration =
    engine::RegisterComponent<DynamicNavMeshBuilder, engine::Behaviour>("ArcadeFramework.DynamicNavMeshBuilder");

// Sources carry no identity, so they are matched by value. Unregistering removes the first match
// only, so a source registered twice must be unregistered twice.
bool SameSource(const engine::NavMeshBuildSource& a, const engine::NavMeshBuildSource& b)
{
    return a.shape == b.shape && a.geometry == b.geometry && a.size.Equals(b.size) && a.transform == b.transform &&
           a.area == b.area;
}

// The position snapped down to whole steps of `quantum`; an axis without a step keeps its value.
float Quantise(float position, float quantum)
{
    // With a step of 5, position 12 becomes 10 and -3 becomes -5, since floor rounds towards
    // negative infinity.
    return quantum > 0.0f ? std::floor(position / quantum) * quantum : position;
}

} // namespace

void DynamicNavMeshBuilder::RegisterMeshSource(const engine::NavMeshBuildSource& source, bool update)
{
    _sourceList.push_back(source);
    if (update) {
        UpdateNavMesh();
    }
}

void DynamicNavMeshBuilder::UnRegisterMeshSource(const engine::NavMeshBuildSource& source, bool update)
{
    auto it = std::find_if(_sourceList.begin(), _sourceList.end(),
                           [&](const engine::NavMeshBuildSource& s) { return SameSource(s, source); });
    if (it != _sourceList.end()) {
        _sourceList.erase(it);
    }
    if (update) {
        UpdateNavMesh();
    }
}

engine::Bounds DynamicNavMeshBuilder::BuildBounds() const
{
    const engine::Vector3 position = GetTransform()->Position();
    // Steps of a tenth of the size keep the box unchanged during small movements, while the object
    // stays well inside it.
    const engine::Vector3 quantum = _size * 0.1f;
    const engine::Vector3 centre(Quantise(position.x, quantum.x), Quantise(position.y, quantum.y),
                                 Quantise(position.z, quantum.z));
    return engine::Bounds(centre, _size);
}

void DynamicNavMeshBuilder::UpdateNavMesh()
{
    if (!_navMeshData) {
        _navMeshData = std::make_shared<engine::NavMeshData>();
        _navMeshDataInstance = engine::NavMesh::AddNavMeshData(_navMeshData);
    }
    const engine::NavMeshBuildSettings settings = engine::NavMesh::GetSettingsByID(0);
    engine::NavMeshBuilder::UpdateNavMeshData(*_navMeshData, settings, _sourceList, BuildBounds());
}

void DynamicNavMeshBuilder::OnDestroy()
{
    // The instance is valid only once a build has added the data; removing it takes the mesh out
    // of navigation together with this component.
    if (_navMeshDataInstance.Valid()) {
        _navMeshDataInstance.Remove();
    }
    MonoSingleton<DynamicNavMeshBuilder>::OnDestroy();
}

} // namespace ArcadeFramework
