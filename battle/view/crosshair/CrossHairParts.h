#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace Tarnwood::crosshair {

/// The x and y of the rectangle's upward direction in its parent (the direction its arm points, away from the
/// centre); zero for none.
engine::Vector2 UpOf(const engine::RectTransform* rect);
/// Every image on the object and below it that is active now.
std::vector<engine::Ref<engine::Image>> ActiveImages(const engine::GameObject* root);
/// Gives every image the colour.
void Paint(const std::vector<engine::Ref<engine::Image>>& images, const engine::Color& color);

} // namespace Tarnwood::crosshair
