#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace MallowFramework {

class IAnimCtrl;
class IGUIHelper;
class IManager;
class ISceneMgr;
class IUpdateProxy;

namespace Foundation {
class IAssetTrackMgr;
}

/// What the older framework's core modules take from the layers above them: the asset tracker, the scene manager,
/// the socket client's message centre, the animator driver of scene characters, the asset loader and the UI-root
/// builder. The highest layer of the framework installs its implementation on the runtime at start-up; until then
/// (and in runs that install none) every operation answers nothing and says so once in the log. Main thread only.
class FrameworkServices
{
public:
    virtual ~FrameworkServices() = default;

    /// A new asset tracker with the default root and instantiation.
    virtual std::shared_ptr<Foundation::IAssetTrackMgr> MakeAssetTracker() = 0;
    /// Adds the scene manager component to an object and answers it.
    virtual ISceneMgr* AddSceneMgr(engine::GameObject& gameObject) = 0;
    /// The message centre's set-up and tear-down.
    virtual IManager* NetMessageCenterManager() = 0;
    /// The message centre's per-frame tick.
    virtual IUpdateProxy* NetMessageCenterUpdate() = 0;
    /// The animator driver of a scene character (equips the entity with an animator and its controller).
    virtual std::unique_ptr<IAnimCtrl> MakeAnimatorCtrl(engine::GameObject* entity) = 0;
    /// The bytes of the text asset at a resource path, or none when it is missing.
    virtual std::optional<std::vector<uint8_t>> LoadTextBytes(std::string_view path) = 0;
    /// The UI-root builder.
    virtual IGUIHelper* GUI() = 0;

    /// Installs the implementation on `runtime` (replacing an earlier one).
    static void Install(engine::Runtime& runtime, std::unique_ptr<FrameworkServices> services);
    /// The implementation installed on the current runtime, or one that answers nothing.
    static FrameworkServices& Get();
    /// Whether an implementation is installed on the current runtime.
    static bool Installed();
};

} // namespace MallowFramework
