/*
 * Helpers for crosshairs built from several images: a rectangle's rotation becomes a 2D direction,
 * the images of an object are gathered, and a gathered list is tinted. A caller can gather the
 * images once and hand the same list back for each colour change.
 */
#include "battle/view/crosshair/CrossHairParts.h"

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tarnwood::crosshair {

engine::Vector2 UpOf(const engine::RectTransform* rect)
{
    if (rect == nullptr) {
        return engine::Vector2::zero;
    }
    // Only the local rotation counts: a half turn about z gives (0, -1), so an offset of 30 along
    // it lands at (0, -30).
    const engine::Vector3 up = rect->LocalRotation() * engine::Vector3::up;
    return engine::Vector2(up.x, up.y);
}

std::vector<engine::Ref<engine::Image>> ActiveImages(const engine::GameObject* root)
{
    std::vector<engine::Ref<engine::Image>> images;
    if (root == nullptr) {
        return images;
    }
    // Images that are inactive at this moment stay out of the list, so later paints do not reach
    // them even once they are switched on.
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(false)) {
        images.emplace_back(image);
    }
    return images;
}

void Paint(const std::vector<engine::Ref<engine::Image>>& images, const engine::Color& color)
{
    for (const engine::Ref<engine::Image>& image : images) {
        // A reference that no longer resolves is skipped, so the list may outlive its images.
        if (engine::Image* i = image.Get()) {
            i->SetColor(color);
        }
    }
}

} // namespace Tarnwood::crosshair
