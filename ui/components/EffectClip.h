#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class RectTransform;
} // namespace engine

namespace UI {

/// Tells an effect's material the visible area of the scroll view it sits in, so the effect is cut at the view's
/// edges: "_Area" = (x min, y min, x max, y max) in world units around the rectangle's centre.
class EffectClip : public engine::Behaviour
{
public:
    /// The visible rectangle; when not set, that of the nearest scroll view above.
    engine::Ref<engine::RectTransform> rect;
    /// Further materials (kept for templates; unused).
    std::vector<std::shared_ptr<engine::Material>> materials;

    /// Finds the scroll view's rectangle when none is set.
    void Awake() override;
    /// Writes the area into the material of the image on its object.
    void Start() override;
    /// The area of the rectangle's size around `position`, at the canvas's scale.
    engine::Vector4 CalculateArea(const engine::Vector3& position) const;

    ENGINE_FIELDS_DERIVED(EffectClip, engine::Behaviour, rect, materials)

private:
    float _canvasScale = 1.0f;
};

} // namespace UI
