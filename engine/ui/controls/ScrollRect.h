#pragma once

#include "engine/base/Bounds.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/events/EventInterfaces.h"

#include <array>

namespace engine {

class RectTransform;
class Scrollbar;

/// How far the content of a scroll view may move past its edges.
enum class MovementType
{
    Unrestricted = 0, // anywhere
    Elastic = 1,      // past the edges with growing resistance, springing back when released
    Clamped = 2,      // never past the edges
};
ENGINE_ENUM_NAMES(MovementType, Unrestricted, Elastic, Clamped)

/// When a scroll view's scrollbar shows.
enum class ScrollbarVisibility
{
    Permanent = 0,                 // always
    AutoHide = 1,                  // only while the content is larger than the view on its axis
    AutoHideAndExpandViewport = 2, // as AutoHide, and the viewport takes the hidden bar's room
};
ENGINE_ENUM_NAMES(ScrollbarVisibility, Permanent, AutoHide, AutoHideAndExpandViewport)

/// A view that scrolls its content rectangle inside a viewport (itself when none is set) by dragging, the wheel,
/// its scrollbars and code. The content moves on the enabled axes only; it can be dragged past its edges with a
/// rubber-band resistance (Elastic, springing back over `elasticity` seconds), never (Clamped) or freely. Released,
/// it glides on with its velocity, which decays by `decelerationRate` per second (with `inertia`). The glide and
/// the spring run in LateUpdate on unscaled time, so scrolling works while the game is paused.
///
/// Positions: the content's anchored position; NormalizedPosition() is 0..1 on each axis (x 0 at the left edge,
/// y 0 at the bottom edge), and onValueChanged reports it whenever the content, the view or their sizes changed
/// since the previous frame. Content smaller than the view counts as the view's size (growing from its pivot).
///
/// Subclasses (recycling grids and lists) override the drag callbacks and SetContentAnchoredPosition, and may
/// shift the drag's start position when they move the content under the finger.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    /// Called with NormalizedPosition() after every frame in which the content or the view moved or resized.
    Event<Vector2> onValueChanged;

    /// The rectangle that moves.
    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* rect) { content = rect; }
    /// The rectangle the content is seen through (this object's when null).
    RectTransform* Viewport() const { return viewport.Get(); }
    void SetViewport(RectTransform* rect) { viewport = rect; }
    /// The viewport, or this object's rectangle.
    RectTransform* ViewRect() const;
    /// Whether the content scrolls horizontally.
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    /// Whether the content scrolls vertically.
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    /// How far the content may go past its edges.
    engine::MovementType GetMovementType() const { return movementType; }
    void SetMovementType(engine::MovementType value) { movementType = value; }
    /// Seconds the elastic spring takes back (about).
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    /// Whether released content glides on.
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    /// The share of velocity kept after one second of gliding (0: stops at once, 1: never slows).
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    /// Canvas units per wheel notch.
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }
    /// The horizontal scrollbar (linked both ways), or null.
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    /// The vertical scrollbar (linked both ways), or null.
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    /// The glide velocity, canvas units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(const Vector2& value) { velocity_ = value; }
    /// Stops the glide (the elastic spring still brings the content back inside).
    void StopMovement() { velocity_ = Vector2::zero; }
    /// Whether a drag is in progress.
    bool IsDragging() const { return dragging_; }

    /// Both normalised positions.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& value);
    /// 0 with the content's left edge at the view's, 1 with its right edge at the view's right edge.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    /// 0 with the content's bottom edge at the view's, 1 with its top edge at the view's top edge.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    ENGINE_FIELDS_DERIVED(ScrollRect, Behaviour, content, horizontal, vertical, movementType, elasticity, inertia,
                          decelerationRate, scrollSensitivity, viewport, horizontalScrollbar, verticalScrollbar,
                          horizontalScrollbarVisibility, verticalScrollbarVisibility, horizontalScrollbarSpacing,
                          verticalScrollbarSpacing)

protected:
    /// Moves the content (only on the enabled axes) and refreshes the bounds.
    virtual void SetContentAnchoredPosition(Vector2 position);
    /// Sets one normalised position (axis 0 horizontal, 1 vertical).
    virtual void SetNormalizedPosition(float value, int axis);
    /// Recomputes the view and content bounds (in the view's space).
    void UpdateBounds();
    /// Takes the current content position and bounds as the previous frame's.
    void UpdatePrevData();
    /// The move that brings content displaced by `delta` back inside the view (zero when it is inside).
    Vector2 CalculateOffset(const Vector2& delta) const;
    /// Runs a layout pass first if none has run since the view was enabled.
    void EnsureLayoutHasRebuilt();

    /// The view's bounds in its own space.
    const Bounds& ViewBounds() const { return viewBounds_; }
    /// The content's bounds in the view's space (at least the view's size).
    const Bounds& ContentBounds() const { return contentBounds_; }
    /// The content's anchored position when the drag began; shift it when moving the content under the finger.
    Vector2 ContentStartPosition() const { return contentStartPosition_; }
    void SetContentStartPosition(const Vector2& value) { contentStartPosition_ = value; }
    /// The pointer in the view's space when the drag began.
    Vector2 PointerStartLocalCursor() const { return pointerStartLocalCursor_; }
    /// The content's anchored position at the end of the previous frame.
    Vector2 PrevPosition() const { return prevPosition_; }

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    engine::MovementType movementType = engine::MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float horizontalScrollbarSpacing = 0.0f;
    float verticalScrollbarSpacing = 0.0f;

private:
    static float RubberDelta(float overStretching, float viewSize);
    Bounds GetBounds() const;
    /// The view is scaled to nothing (a window opening from scale 0): its space cannot be mapped, so the content's
    /// place in it is unknown.
    bool ViewCollapsed() const;
    void UpdateScrollbars(const Vector2& offset);
    void UpdateScrollbarVisibility();
    void OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
    void OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }
    void LinkScrollbars(bool link);

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Bounds viewBounds_;
    Bounds contentBounds_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
    bool hasRebuiltLayout_ = false;
    bool linked_ = false;
    bool scrollbarsDirty_ = true;
    Ref<Scrollbar> linkedHorizontal_;
    Ref<Scrollbar> linkedVertical_;
};

} // namespace engine
