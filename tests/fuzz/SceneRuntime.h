#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

/// The running scene of the template and scene targets: the source folder's assets and the null render device,
/// with every engine module the target links registering its components. It lives until the process ends and is
/// never destroyed: from a static destructor at exit it would outlive the engine's own statics.
inline engine::Runtime& SceneRuntime()
{
    static engine::Runtime* const runtime = [] {
        Quiet();
        auto* made = new engine::Runtime();
        engine::SetupResources(*made, SourceAssets());
        engine::SetupRendering(*made, engine::CreateNullRenderDevice());
        return made;
    }();
    return *runtime;
}

} // namespace fuzz
