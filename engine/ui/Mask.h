#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UiComponentVersion.h"

namespace engine {

/// Clips the graphics below to the shape of the graphic on the same object (through the stencil buffer), so a
/// round or sliced sprite can cut its content. The graphic itself draws only with `showMaskGraphic`. Touches
/// outside the mask's rectangle do not reach the graphics below.
class Mask : public Behaviour, public ICanvasRaycastFilter
{
public:
    /// Whether the mask's own graphic is visible.
    bool ShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value);
    /// The graphic on the same object that gives the shape, or null.
    Graphic* GetGraphic() const;
    /// Whether the mask clips (enabled, on an active object, with an enabled graphic).
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

    void OnEnable() override;
    void OnDisable() override;

    ENGINE_FIELDS_DERIVED(Mask, Behaviour, showMaskGraphic)

private:
    bool showMaskGraphic = true;
    detail::UiComponentMark mark_;
};

/// Clips the graphics below to its own rectangle (a scissor rectangle: cheap, no stencil, one batch break per
/// mask), and skips graphics entirely outside it. Touches outside the rectangle do not reach the graphics below.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter
{
public:
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

    void OnEnable() override;
    void OnDisable() override;

    ENGINE_FIELDS_INHERIT(RectMask2D, Behaviour)

private:
    detail::UiComponentMark mark_;
};

} // namespace engine
