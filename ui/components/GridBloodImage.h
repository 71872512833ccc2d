#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class RawImage;
class Slider;
} // namespace engine

namespace ArcadeFramework {

/// The fill of a segmented health bar: a raw image with a repeating segment texture inside the fill rectangle of a
/// slider (its parent's parent). Whenever the fill's rectangle changes size, the texture is cut where the fill ends
/// (uv rectangle (0, 0, slider value, 1)), so the segments keep their size instead of stretching.
class GridBloodImage : public engine::Behaviour
{
public:
    /// Starts following the rectangle's size.
    void Awake() override;
    /// Stops following.
    void OnDestroy() override;
    /// Cuts the texture at the slider's value.
    void OnRectTransformDimensionsChange();

    ENGINE_FIELDS_INHERIT(GridBloodImage, engine::Behaviour)

private:
    engine::Ref<engine::Slider> _slider;
    bool _sliderSearched = false;
};

} // namespace ArcadeFramework
