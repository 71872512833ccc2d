#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace Tarnwood {

/// The two cameras of the lobby's preview node ("Prefabs/Models/Preview/PreviewNode"): one frames the figure at
/// "MainRoleP", the other the lone weapon at "MainWeaponP". Both draw only the preview layer, each into a render
/// texture of its own that the main page's raw images show; a camera stays off until its texture exists, so that
/// it never draws over the screen. Main thread only.
class PreviewCameras : public engine::Behaviour
{
public:
    /// The layer the preview node, its cameras and its models are on (named in the layer settings).
    static constexpr const char* kLayer = "Preview";
    /// Depth bits of the render textures: the models are solid and overlap.
    static constexpr int kDepthBits = 24;
    /// The largest side of a render texture, in pixels.
    static constexpr int kMaxSide = 2048;

    /// The camera of the figure, and that of the weapon.
    engine::Ref<engine::Camera> _roleCamera;
    engine::Ref<engine::Camera> _weaponCamera;

    /// Makes both cameras draw the preview layer alone.
    void Awake() override;
    /// Frees the textures.
    void OnDestroy() override;

    /// The figure's texture, `width` x `height` pixels (made, or resized, on demand); null without a camera.
    std::shared_ptr<engine::RenderTexture> RoleTexture(int width, int height);
    /// The weapon's texture, the same way.
    std::shared_ptr<engine::RenderTexture> WeaponTexture(int width, int height);
    /// The bit mask of the preview layer (0 when the layer settings lack it).
    static int PreviewMask();

    ENGINE_FIELDS_DERIVED(PreviewCameras, engine::Behaviour, _roleCamera, _weaponCamera)

private:
    static std::shared_ptr<engine::RenderTexture>
    Target(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& texture, int width, int height);

    std::shared_ptr<engine::RenderTexture> _roleTexture;
    std::shared_ptr<engine::RenderTexture> _weaponTexture;
};

} // namespace Tarnwood
