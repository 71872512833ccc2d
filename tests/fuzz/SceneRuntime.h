#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace fuzz {

/// The running scene of the template and scene targets: the source folder's assets and the null render device,
/// with every engine module the target links registering its components.
inline std::unique_ptr<engine::Runtime> SceneRuntime()
{
    Quiet();
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime, SourceAssets());
    engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
    return runtime;
}

} // namespace fuzz
