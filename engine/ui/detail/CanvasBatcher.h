#pragma once

#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class MaskableGraphic;
class Mask;
class Material;
class RectMask2D;
class RenderContext;
class Texture;
} // namespace engine

namespace engine::detail {

/// The drawing of one canvas that draws its own list (a root, or nested with its own sorting): walks the graphics
/// below it in hierarchy order, brings their meshes into the canvas's space, and batches them.
///
/// Batching: every mesh part is an element with a key (texture, material, clip rectangle, stencil state, colour
/// mask). An element goes one level above every earlier element it overlaps, or to the same level when that one
/// has the same key; elements are then drawn level by level, grouped by key, and neighbouring draws with equal
/// keys merge. So a list of cells (panel, icon, label each) draws in about three calls however long it is, while
/// anything that overlaps keeps its hierarchy order.
///
/// The walk keeps what it found on each object (the UI components, in walk order) and on the objects above the
/// canvas (its canvas groups) until a UI component is made or destroyed anywhere, so a steady frame looks no
/// component up; switches, values, children and poses are read again on every walk.
class CanvasBatcher
{
public:
    explicit CanvasBatcher(Canvas& canvas) : canvas_(&canvas) {}

    /// Walks the canvas, rebuilds dirty meshes and, when anything changed, the batches.
    void Rebuild();
    /// Draws the batches (in the overlay pass or a camera's hook); with `cull`, nothing when every vertex lies
    /// outside the context's view.
    void Draw(RenderContext& context, bool cull = false);

    /// Graphics drawn (or hidden at zero alpha), in drawing order; those destroyed since are left out.
    std::vector<Graphic*> Graphics() const;
    /// Number of draws the batches take.
    int BatchCount() const { return static_cast<int>(batches_.size()); }
    /// Draws made in the last Draw.
    int LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Key
    {
        const Texture* texture = nullptr;
        const Material* material = nullptr;
        std::optional<Rect> clip;
        StencilState stencil;
        ColorWriteMask colorMask = ColorWriteMask::All;
        bool operator==(const Key& o) const;
    };
    struct Element
    {
        Key key;
        Graphic* graphic = nullptr;
        int part = 0;
        uint64_t version = 0;
        Rect bounds;
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Material> material;
        int depth = 0;
        int keyId = 0;
        bool SameAs(const Element& o) const;
    };
    struct Batch
    {
        Key key;
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Material> material;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    struct Node
    {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* rectMask = nullptr;
        Graphic* graphic = nullptr;
        const MaskableGraphic* maskable = nullptr; // the graphic, when masks may clip its kind
        Mask* mask = nullptr;
        /// Whether a component found has been destroyed since (the object may have another of its kind).
        bool Stale() const;
    };
    struct WalkState
    {
        float alpha = 1.0f;
        std::optional<Rect> clip;
        int stencilDepth = 0;
    };

    void Visit(GameObject* object, WalkState state, bool isRoot, const Matrix4x4* parentToCanvas);
    Node NodeFor(GameObject* object);
    float GroupAlphaAbove(const GameObject* object);
    void AddGraphic(const Node& node, const Matrix4x4& toCanvas, const WalkState& state, bool maskPush,
                    bool showMaskGraphic);
    void AddMaskPop(Graphic* graphic, const WalkState& state);
    void BuildBatches();
    bool OutsideView(const Matrix4x4& toClip) const;

    Canvas* canvas_;
    Matrix4x4 canvasToWorld_ = Matrix4x4::identity; // the canvas's pose at the last walk that found it moved
    bool posed_ = false;
    Matrix4x4 worldToCanvas_ = Matrix4x4::identity;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Element> elements_;
    std::vector<Element> previous_;
    std::vector<Batch> batches_;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
    std::vector<Node> nodes_;
    size_t nextNode_ = 0;
    uint64_t nodesVersion_ = 0;
    std::vector<CanvasGroup*> groupsAbove_; // the first group of each object above, nearest first
    uint64_t groupsHierarchy_ = ~0ull;
    uint64_t groupsComponents_ = ~0ull;
    bool usesStencil_ = false;
    int lastDrawCalls_ = 0;
};

} // namespace engine::detail
