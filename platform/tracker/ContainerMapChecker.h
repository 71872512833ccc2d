#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace MallowFramework::Foundation {

class AssetTrackMgr;

/// Ages and removes the containers of its tracker: on the first frame more than CHECK_INTERVAL seconds of real
/// time after the last check, it checks the asset containers and then the template containers with the real time
/// that passed.
class ContainerMapChecker : public engine::Behaviour
{
public:
    /// Seconds of real time between two checks.
    static constexpr float CHECK_INTERVAL = 1.0f;

    /// The tracker checked (its owner; cleared when the tracker goes away).
    AssetTrackMgr* assetTrackMgr = nullptr;
    /// Real time of the last check.
    float lastCheckTime = 0.0f;

    void Start() override;
    void Update() override;

    ENGINE_FIELDS_INHERIT(ContainerMapChecker, engine::Behaviour)
};

} // namespace MallowFramework::Foundation
