#pragma once

namespace engine {
class Runtime;
}

namespace MallowFramework {

/// Installs the older framework's higher parts for its core on a runtime: the asset tracker, the scene manager,
/// the socket client's message centre, the animator driver of scene characters, the asset loader and the UI-root
/// builder with its touch helper.
class FrameworkInstaller
{
public:
    /// Installs them on `runtime` (replacing an earlier installation).
    static void Install(engine::Runtime& runtime);
};

} // namespace MallowFramework
