#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/detail/UiComponentVersion.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class CanvasScaler;
class Graphic;
class RectTransform;

/// Where a canvas draws.
enum class RenderMode
{
    ScreenSpaceOverlay = 0, // over everything, in screen pixels, after every camera
    ScreenSpaceCamera = 1,  // in front of `worldCamera` at `planeDistance`, filling its view (overlay without it)
    WorldSpace = 2,         // a rectangle in the world, drawn by every camera that sees its layer
};
ENGINE_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

namespace detail {
class CanvasBatcher;
/// Grows whenever a canvas appears, disappears or any UI object changes parent (graphics re-find their canvas).
uint64_t& CanvasHierarchyVersion();
} // namespace detail

/// The root of a UI: it draws the graphics below it, batched, through the render module's hooks.
///
/// A root canvas in a screen-space mode drives its own rect transform to the screen (or the camera's viewport)
/// divided by its scale factor (set by a CanvasScaler on the same object), so the layout below it sees the
/// screen in canvas units; its transform maps canvas units to screen pixels (overlay) or to the plane
/// `planeDistance` in front of the camera. A world-space canvas keeps the rectangle and pose it is given.
///
/// Drawing order: overlay canvases draw in the overlay pass by ascending `sortingOrder`; camera canvases in their
/// camera after its scene, world canvases in every camera whose culling mask has their layer, both by sorting
/// order and then from far to near. Inside a canvas, graphics draw in hierarchy order (parents first). A canvas
/// below another draws as part of it, unless it has `overrideSorting`: then it sorts on its own by its own order.
class Canvas : public Behaviour
{
public:
    Canvas();
    ~Canvas() override;

    /// Where the canvas draws (a nested canvas follows its root).
    engine::RenderMode GetRenderMode() const;
    void SetRenderMode(engine::RenderMode mode);
    /// The camera of a screen-space-camera canvas, and the event camera of a world-space one.
    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    /// Distance of a screen-space-camera canvas in front of its camera, in world units.
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float distance) { planeDistance = distance; }
    /// Order among canvases (higher draws later, on top). A nested canvas uses its own only with overrideSorting.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    /// Whether a nested canvas sorts on its own.
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);

    /// Whether no enabled canvas lies above this one.
    bool IsRootCanvas() const;
    /// The topmost enabled canvas above (or this one).
    Canvas* RootCanvas() const;
    /// The canvas this one draws with: itself when it is a root or sorts on its own, else the nearest above that does.
    Canvas* DrawingCanvas() const;
    /// The sorting order the canvas draws at (its own when it sorts on its own, else its drawing canvas's).
    int EffectiveSortingOrder() const;
    /// Canvas units to screen pixels (set by the root's CanvasScaler; 1 without one).
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    /// Sprite pixels per canvas unit at scale 1 (set by the root's CanvasScaler; 100 without one).
    float ReferencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }
    /// The canvas's rect transform.
    RectTransform* GetRectTransform() const;
    /// The area in screen pixels the canvas covers (a screen-space root: the screen or its camera's viewport).
    engine::Rect PixelRect() const;
    /// The screen's safe area in this root canvas's units, from the bottom left of its rectangle.
    engine::Rect SafeArea() const;
    /// The camera that sees this canvas for hit tests: null for overlay (also camera mode without a camera).
    Camera* EventCamera() const;

    /// Graphics this canvas drew (or hid at zero alpha) in the last UI update, in drawing order, leaving out any
    /// destroyed since: what hit tests walk, front-most last.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// Draw calls the canvas used in the last frame.
    int LastDrawCalls() const;

    /// Runs the UI update now: scalers, layout, meshes and batches of every canvas.
    static void ForceUpdateCanvases();
    /// Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    ENGINE_FIELDS_DERIVED(Canvas, Behaviour, renderMode, worldCamera, planeDistance, sortingOrder, overrideSorting)

    // --- for the UI system ---
    detail::CanvasBatcher& Batcher();
    /// Whether this canvas draws its own list (a root, or nested with overrideSorting).
    bool IsDrawRoot() const;
    /// The canvas scaler on the canvas's object, or null.
    CanvasScaler* Scaler() const;

private:
    // The canvases above and the scaler, found again once a UI component is made or destroyed, a canvas is
    // switched or changes its sorting, or a UI object changes parent: every frame asks for them many times.
    void RefreshLookups() const;
    engine::RenderMode renderMode = engine::RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    std::unique_ptr<detail::CanvasBatcher> batcher_;
    mutable Canvas* rootCanvas_ = nullptr;
    mutable Canvas* drawingCanvas_ = nullptr;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable uint64_t lookupHierarchy_ = ~0ull;
    mutable uint64_t lookupComponents_ = ~0ull;
    detail::UiComponentMark mark_;
};

} // namespace engine
