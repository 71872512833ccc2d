#pragma once

#include "core/navigation/NavMeshSourceData.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace ArcadeFramework {

/// Puts its object's mesh into DynamicNavMeshBuilder's navigation mesh while enabled: enabling adds it (at the place
/// the object had when the tag was first enabled) and rebuilds the mesh, disabling removes it and rebuilds again.
/// The builder is made on the first enable.
class NavMeshSourceTag : public engine::Behaviour
{
public:
    /// Makes the source data on the first enable, then registers it with a rebuild.
    void OnEnable() override;
    /// Unregisters the source with a rebuild.
    void OnDisable() override;

    /// The object's source data (null before the first enable).
    NavMeshSourceData* SourceData() const { return _sourceData.get(); }

    ENGINE_FIELDS_INHERIT(NavMeshSourceTag, engine::Behaviour)

private:
    std::unique_ptr<NavMeshSourceData> _sourceData;
};

} // namespace ArcadeFramework
