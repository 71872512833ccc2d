#include "core/navigation/NavMeshSourceTag.h"

#include "engine/resources/Registration.h"

namespace ArcadeFramework {

namespace {

const auto kRegistration =
    engine::RegisterComponent<NavMeshSourceTag, engine::Behaviour>("ArcadeFramework.NavMeshSourceTag");

} // namespace

void NavMeshSourceTag::OnEnable()
{
    if (!_sourceData) {
        _sourceData = std::make_unique<NavMeshSourceData>(GetTransform());
    }
    _sourceData->AddToNavMeshBuilder(true);
}

void NavMeshSourceTag::OnDisable()
{
    if (_sourceData) {
        _sourceData->RemoveFromNavMeshBuilder(true);
    }
}

} // namespace ArcadeFramework
