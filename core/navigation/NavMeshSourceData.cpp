#include "core/navigation/NavMeshSourceData.h"

#include "core/navigation/DynamicNavMeshBuilder.h"
#include "engine/base/Log.h"
#include "engine/nav/MeshAdapters.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

NavMeshSourceData::NavMeshSourceData(engine::Transform* meshTrans)
{
    engine::MeshFilter* filter =
        meshTrans != nullptr ? meshTrans->GetGameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    _meshFilter = filter;
    if (filter != nullptr) {
        _source = engine::NavMeshSourceOf(*filter, 0);
    }
    if (!HasMesh()) {
        engine::Log::Error("NavMeshSourceTag on " +
                           (meshTrans != nullptr ? meshTrans->GetGameObject()->Name() : std::string("nothing")) +
                           ": the object has no mesh to add to the navigation mesh.");
    }
}

void NavMeshSourceData::AddToNavMeshBuilder(bool update)
{
    if (_inMeshBuilder || !HasMesh()) {
        return;
    }
    _inMeshBuilder = true;
    if (DynamicNavMeshBuilder* builder = DynamicNavMeshBuilder::Instance()) {
        builder->RegisterMeshSource(_source, update);
    }
}

void NavMeshSourceData::RemoveFromNavMeshBuilder(bool update)
{
    if (!_inMeshBuilder) {
        return;
    }
    _inMeshBuilder = false;
    if (DynamicNavMeshBuilder* builder = DynamicNavMeshBuilder::Instance()) {
        builder->UnRegisterMeshSource(_source, update);
    }
}

} // namespace ArcadeFramework
