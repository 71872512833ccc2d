#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/detail/UiComponentVersion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;
class VertexHelper;

/// One draw of a graphic's mesh: a texture (null: white), a material (null: "UI/Default") and triangles in the
/// graphic's rect-transform space. Most graphics have one part; a text with inline sprites has one per texture.
struct MeshPart
{
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
};

/// Rewrites a graphic's mesh after the graphic built it: components on the graphic's object that implement it
/// (shadows, outlines, letter spacing) see every vertex, in the order the components were added.
class IMeshModifier
{
public:
    virtual ~IMeshModifier() = default;
    /// Edits the mesh in place.
    virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

/// Decides whether a screen point may hit the graphics on and below its object (masks, canvas groups, images with
/// an alpha threshold).
class ICanvasRaycastFilter
{
public:
    virtual ~ICanvasRaycastFilter() = default;
    /// Whether a hit at `screenPoint` (pixels from the bottom left) seen through `eventCamera` (null for overlay
    /// canvases) counts.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

namespace detail {
class CanvasBatcher;
/// What the canvas keeps of a graphic between frames: its mesh in the canvas's space.
struct GraphicDrawCache
{
    Matrix4x4 matrix = Matrix4x4::zero;
    float alpha = -1.0f;
    Color tint = Color(-1.0f, -1.0f, -1.0f, -1.0f);
    uint64_t meshVersion = ~0ull;
    struct Part
    {
        std::vector<UIVertex> vertices;
        Rect bounds;
    };
    std::vector<Part> parts;
    /// Grows whenever the canvas-space vertices change.
    uint64_t version = 0;
};
} // namespace detail

/// Base of everything a canvas draws: a colour, an optional material, whether it takes touches, and a mesh built
/// in OnPopulateMesh from its rect transform. The mesh is rebuilt before drawing whenever it is marked dirty or the
/// rectangle changed; mesh modifiers on the object edit it afterwards.
///
/// Raycast(screenPoint, eventCamera) is the hit test the event system uses: the point must lie in the rectangle,
/// the graphic must be a raycast target, and every filter on the way up (masks, canvas groups that block
/// raycasts, the image's alpha threshold) must let it through, up to the first canvas with its own sorting.
class Graphic : public Behaviour
{
public:
    Graphic();
    ~Graphic() override;

    /// The colour that tints the mesh.
    const Color& GetColor() const { return color; }
    virtual void SetColor(const Color& value);
    /// A second tint, multiplied with the colour at drawing (white by default); controls fade it to show their
    /// state, so that the colour stays the game's.
    const Color& RendererColor() const { return rendererColor_; }
    void SetRendererColor(const Color& value) { rendererColor_ = value; }
    /// Fades the renderer colour to `target` over `duration` seconds (real time with `ignoreTimeScale`), at once
    /// for 0; `useAlpha` false keeps the alpha, `useRGB` false keeps the colour. A new fade replaces a running one.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    /// Fades the renderer colour's alpha to `alpha` the same way.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The material set on the graphic (null: the canvas default, "UI/Default").
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> value);
    /// The material the graphic draws with (null: "UI/Default").
    virtual std::shared_ptr<Material> MaterialForRendering() const { return material; }
    /// The texture the mesh samples (null: white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    /// Whether the graphic takes touches.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// The rect transform (null on an object without one).
    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above (or on) the object, or null.
    Canvas* GetCanvas() const;
    /// The place in its canvas's drawing order (0 first) after the last UI update, or -1 when it was not drawn.
    int Depth() const { return depth_; }

    /// Marks mesh, material and layout dirty.
    virtual void SetAllDirty();
    /// Rebuilds the mesh before the next draw.
    virtual void SetVerticesDirty();
    /// Takes a new material or texture before the next draw.
    virtual void SetMaterialDirty();
    /// Asks the layout to run again (the graphic's preferred size changed).
    virtual void SetLayoutDirty();

    /// The hit test (see the class comment).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    /// The rectangle in local space, snapped to whole screen pixels on a pixel-aligned overlay canvas.
    Rect GetPixelAdjustedRect() const;

    /// Rebuilds the mesh now if it is dirty.
    void UpdateGeometry();
    /// The mesh (rebuilt first when dirty).
    const std::vector<MeshPart>& MeshParts();
    /// Grows with every rebuild of the mesh.
    uint64_t MeshVersion() const { return meshVersion_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    ENGINE_FIELDS_DERIVED(Graphic, Behaviour, color, material, raycastTarget)

    // --- for the canvas ---
    detail::GraphicDrawCache& DrawCache() { return drawCache_; }
    void SetDepth(int depth) { depth_ = depth; }
    /// Whether the mesh needs a rebuild (marked dirty, or the rectangle changed since the last build).
    virtual bool NeedsRebuild() const;

protected:
    /// Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vertexHelper);
    /// Builds every part of the mesh; the default is OnPopulateMesh and the modifiers, drawn with MainTexture()
    /// and MaterialForRendering().
    virtual void BuildMeshParts(std::vector<MeshPart>& parts);
    /// Runs the enabled mesh modifiers of the object over `vertexHelper`.
    void ApplyMeshModifiers(VertexHelper& vertexHelper) const;
    /// Called when the rectangle's size changed (before the mesh is rebuilt).
    virtual void OnRectTransformDimensionsChange() {}
    /// The mesh as last built, for subclasses that edit it in place (call MeshEdited afterwards).
    std::vector<MeshPart>& MutableMeshParts() { return parts_; }
    /// Tells the canvas that the mesh was edited in place.
    void MeshEdited() { ++meshVersion_; }

    Color color = Color::white;
    std::shared_ptr<Material> material;
    bool raycastTarget = true;

private:
    bool verticesDirty_ = true;
    mutable uint64_t rectVersion_ = ~0ull;
    Rect builtRect_;
    uint64_t meshVersion_ = 0;
    int depth_ = -1;
    Color rendererColor_ = Color::white;
    tween::Tween crossFade_;
    mutable Canvas* canvas_ = nullptr;
    mutable uint64_t canvasLookupVersion_ = ~0ull;
    std::vector<MeshPart> parts_;
    detail::GraphicDrawCache drawCache_;
    detail::UiComponentMark mark_;
};

/// A graphic that masks (Mask, RectMask2D) above it can clip; set `maskable` false to draw it unclipped.
class MaskableGraphic : public Graphic
{
public:
    /// Whether masks above clip this graphic.
    bool Maskable() const { return maskable; }
    void SetMaskable(bool value);

    ENGINE_FIELDS_DERIVED(MaskableGraphic, Graphic, maskable)

protected:
    bool maskable = true;
};

} // namespace engine
