/*
 * Prepares two cameras to draw the preview layer alone and gives each a render texture when one is
 * asked for. Awake sets the culling masks and turns off a camera that has no target. RoleTexture
 * and WeaponTexture both go through Target, which makes or resizes the texture, attaches it and
 * turns the camera on. The textures are shared with the caller, and OnDestroy releases them.
 */
#include "screens/lobby/preview/PreviewCameras.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Layers.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<PreviewCameras, engine::Behaviour>("Tarnwood.PreviewCameras");

} // namespace

int PreviewCameras::PreviewMask()
{
    const int layer = engine::LayerMask::NameToLayer(kLayer);
    // The mask has one bit per layer: layer 8 gives 1 << 8 = 256. A negative index must not reach
    // the shift, so it becomes 0.
    return layer >= 0 ? static_cast<int>(1u << layer) : 0;
}

void PreviewCameras::Awake()
{
    const int mask = PreviewMask();
    if (mask == 0) {
        engine::Log::Error(std::string("The layer settings have no \"") + kLayer +
                           "\" layer: the preview cameras draw nothing.");
    }
    for (engine::Camera* camera : {_roleCamera.Get(), _weaponCamera.Get()}) {
        if (camera != nullptr) {
            camera->SetCullingMask(mask);
            // Off until it has a texture: without one it would draw over the screen.
            camera->SetEnabled(camera->TargetTexture() != nullptr);
        }
    }
}

void PreviewCameras::OnDestroy()
{
    for (auto* texture : {&_roleTexture, &_weaponTexture}) {
        // Release comes before reset, because another holder of the shared pointer can keep the
        // object alive after this one lets go.
        if (*texture != nullptr) {
            (*texture)->Release();
            texture->reset();
        }
    }
}

std::shared_ptr<engine::RenderTexture> PreviewCameras::RoleTexture(int width, int height)
{
    return Target(_roleCamera.Get(), _roleTexture, width, height);
}

std::shared_ptr<engine::RenderTexture> PreviewCameras::WeaponTexture(int width, int height)
{
    return Target(_weaponCamera.Get(), _weaponTexture, width, height);
}

std::shared_ptr<engine::RenderTexture>
PreviewCameras::Target(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& texture, int width, int height)
{
    if (camera == nullptr) {
        return nullptr;
    }
    // Each side is clamped alone: 0 x 300 becomes 1 x 300, and 4096 x 1024 becomes 2048 x 1024.
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    if (texture == nullptr) {
        texture = std::make_shared<engine::RenderTexture>(width, height, kDepthBits);
    } else if (texture->Width() != width || texture->Height() != height) {
        // Resizing keeps the same object, so images that already hold the pointer need no new one.
        texture->SetSize(width, height);
    }
    camera->SetTargetTexture(texture);
    camera->SetEnabled(true);
    return texture;
}

} // namespace Tarnwood
