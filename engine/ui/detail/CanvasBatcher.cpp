#include "engine/ui/detail/CanvasBatcher.h"

#include "engine/base/Mathf.h"
#include "engine/base/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/detail/UiComponentVersion.h"
#include "engine/ui/detail/UiShaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>

namespace engine::detail {

namespace {

// Canvas-space vertex versions are unique across graphics, so a graphic made where a destroyed one lived is never
// mistaken for it.
uint64_t NextVersion()
{
    static uint64_t version = 0;
    return ++version;
}

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.XMax() && a.XMax() > b.x && a.y < b.YMax() && a.YMax() > b.y;
}

std::optional<Rect> Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The rectangle's box in the canvas's space, from the matrix of its object to the canvas.
Rect CanvasRect(const RectTransform* rt, const Matrix4x4& toCanvas)
{
    std::array<Vector3, 4> corners;
    rt->GetLocalCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        const Vector3 p = toCanvas.MultiplyPoint3x4(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 16) == 0;
}

constexpr int kMaxMaskDepth = 8;

} // namespace

bool CanvasBatcher::Key::operator==(const Key& o) const
{
    if (texture != o.texture || material != o.material || !(stencil == o.stencil) || colorMask != o.colorMask ||
        clip.has_value() != o.clip.has_value()) {
        return false;
    }
    return !clip || *clip == *o.clip;
}

bool CanvasBatcher::Element::SameAs(const Element& o) const
{
    return graphic == o.graphic && part == o.part && version == o.version && key == o.key;
}

bool CanvasBatcher::Node::Stale() const
{
    const auto gone = [](const Object* o) { return o && o->IsDestroying(); };
    return gone(canvas) || gone(group) || gone(rectMask) || gone(graphic) || gone(mask);
}

std::vector<Graphic*> CanvasBatcher::Graphics() const
{
    std::vector<Graphic*> out;
    out.reserve(graphics_.size());
    for (const Ref<Graphic>& g : graphics_) {
        if (Graphic* alive = g.Get()) {
            out.push_back(alive);
        }
    }
    return out;
}

void CanvasBatcher::Rebuild()
{
    graphics_.clear();
    previous_.swap(elements_);
    elements_.clear();
    usesStencil_ = false;
    GameObject* go = canvas_->GetGameObject();
    if (!go || !go->ActiveInHierarchy() || !canvas_->IsActiveAndEnabled()) {
        batches_.clear();
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (nodesVersion_ != UiComponentVersion()) {
        nodes_.clear();
        nodesVersion_ = UiComponentVersion();
    }
    nextNode_ = 0;
    // While the canvas moves, the poses below it are taken down the walk from their local poses: exact, so a canvas
    // that moves as a whole (a health bar over its enemy) keeps its meshes and batches. A canvas standing still
    // reads the world matrices its objects keep, cheaper for deep layouts.
    const Matrix4x4& canvasToWorld = go->GetTransform()->LocalToWorldMatrix();
    const bool moved = !posed_ || !SameMatrix(canvasToWorld, canvasToWorld_);
    if (moved) {
        posed_ = true;
        canvasToWorld_ = canvasToWorld;
        worldToCanvas_ = go->GetTransform()->WorldToLocalMatrix();
    }
    WalkState state;
    state.alpha = GroupAlphaAbove(go->ParentObject());
    Visit(go, state, true, moved ? &Matrix4x4::identity : nullptr);
    nodes_.resize(nextNode_);
    bool same = elements_.size() == previous_.size();
    for (size_t i = 0; same && i < elements_.size(); ++i) {
        same = elements_[i].SameAs(previous_[i]);
    }
    if (!same) {
        BuildBatches();
    }
    for (const Element& e : elements_) {
        if (e.key.stencil.enabled) {
            usesStencil_ = true;
            break;
        }
    }
}

CanvasBatcher::Node CanvasBatcher::NodeFor(GameObject* object)
{
    // The walk meets the objects in the order it met them last time, unless the hierarchy changed.
    if (nextNode_ < nodes_.size()) {
        const Node& kept = nodes_[nextNode_];
        if (kept.object == object && !kept.Stale()) {
            ++nextNode_;
            return kept;
        }
    }
    Node node;
    node.object = object;
    node.canvas = object->GetComponent<Canvas>();
    node.group = object->GetComponent<CanvasGroup>();
    node.rectMask = object->GetComponent<RectMask2D>();
    node.graphic = object->GetComponent<Graphic>();
    node.maskable = dynamic_cast<const MaskableGraphic*>(node.graphic);
    node.mask = object->GetComponent<Mask>();
    if (nextNode_ < nodes_.size()) {
        nodes_[nextNode_] = node;
    } else {
        nodes_.push_back(node);
    }
    ++nextNode_;
    return node;
}

float CanvasBatcher::GroupAlphaAbove(const GameObject* object)
{
    bool stale = groupsHierarchy_ != CanvasHierarchyVersion() || groupsComponents_ != UiComponentVersion();
    for (const CanvasGroup* g : groupsAbove_) {
        stale = stale || g->IsDestroying();
    }
    if (stale) {
        groupsAbove_.clear();
        for (const GameObject* go = object; go; go = go->ParentObject()) {
            if (CanvasGroup* g = go->GetComponent<CanvasGroup>()) {
                groupsAbove_.push_back(g);
            }
        }
        groupsHierarchy_ = CanvasHierarchyVersion();
        groupsComponents_ = UiComponentVersion();
    }
    // As CanvasGroup::GroupAlpha: every enabled group multiplies, up to one that ignores its parents.
    float alpha = 1.0f;
    for (const CanvasGroup* g : groupsAbove_) {
        if (g->IsActiveAndEnabled()) {
            alpha *= g->Alpha();
            if (g->IgnoreParentGroups()) {
                break;
            }
        }
    }
    return alpha;
}

void CanvasBatcher::Visit(GameObject* object, WalkState state, bool isRoot, const Matrix4x4* parentToCanvas)
{
    const Node node = NodeFor(object);
    if (!isRoot) {
        // A canvas with its own sorting draws its own list.
        if (const Canvas* c = node.canvas; c && c->IsActiveAndEnabled() && c->OverrideSorting()) {
            return;
        }
    }
    // The object's pose in the canvas's space: down the walk, or from its world matrix (only where it is needed).
    Transform* t = object->GetTransform();
    Matrix4x4 toCanvas;
    if (parentToCanvas) {
        toCanvas = isRoot ? *parentToCanvas
                          : *parentToCanvas * Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    } else if (node.rectMask || node.graphic) {
        toCanvas = worldToCanvas_ * t->LocalToWorldMatrix();
    }
    if (const CanvasGroup* group = node.group; group && group->Enabled()) {
        state.alpha = (group->IgnoreParentGroups() ? 1.0f : state.alpha) * group->Alpha();
    }
    if (const RectMask2D* rm = node.rectMask; rm && rm->Enabled()) {
        if (const RectTransform* rt = object->GetRectTransform()) {
            const Rect r = CanvasRect(rt, toCanvas);
            if (state.clip) {
                std::optional<Rect> both = Intersect(*state.clip, r);
                state.clip = both ? *both : Rect(r.x, r.y, 0.0f, 0.0f);
            } else {
                state.clip = r;
            }
        }
    }
    Graphic* graphic = node.graphic && node.graphic->IsActiveAndEnabled() ? node.graphic : nullptr;
    const Mask* mask = node.mask;
    const bool masking = graphic && mask && mask->MaskEnabled() && state.stencilDepth < kMaxMaskDepth;
    if (graphic) {
        AddGraphic(node, toCanvas, state, masking, masking && mask->ShowMaskGraphic());
    }
    WalkState childState = state;
    if (masking) {
        ++childState.stencilDepth;
    }
    for (int i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (child && child->ActiveInHierarchy()) {
            Visit(child, childState, false, parentToCanvas ? &toCanvas : nullptr);
        }
    }
    if (masking) {
        AddMaskPop(graphic, state);
    }
}

void CanvasBatcher::AddGraphic(const Node& node, const Matrix4x4& m, const WalkState& state, bool maskPush,
                               bool showMaskGraphic)
{
    Graphic* graphic = node.graphic;
    graphic->SetDepth(static_cast<int>(graphics_.size()));
    graphics_.emplace_back(graphic);
    const std::vector<MeshPart>& parts = graphic->MeshParts();
    GraphicDrawCache& cache = graphic->DrawCache();
    const Color& tint = graphic->RendererColor();
    if (cache.meshVersion != graphic->MeshVersion() || cache.alpha != state.alpha || !cache.tint.Equals(tint) ||
        !SameMatrix(cache.matrix, m) || cache.parts.size() != parts.size()) {
        cache.matrix = m;
        cache.alpha = state.alpha;
        cache.tint = tint;
        const bool tinted = tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f;
        const float alpha = state.alpha * tint.a;
        cache.meshVersion = graphic->MeshVersion();
        cache.parts.resize(parts.size());
        for (size_t p = 0; p < parts.size(); ++p) {
            GraphicDrawCache::Part& out = cache.parts[p];
            out.vertices.resize(parts[p].vertices.size());
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (size_t v = 0; v < parts[p].vertices.size(); ++v) {
                UIVertex vert = parts[p].vertices[v];
                vert.position = m.MultiplyPoint3x4(vert.position);
                if (tinted) {
                    vert.color.r = static_cast<uint8_t>(std::lround(vert.color.r * Mathf::Clamp01(tint.r)));
                    vert.color.g = static_cast<uint8_t>(std::lround(vert.color.g * Mathf::Clamp01(tint.g)));
                    vert.color.b = static_cast<uint8_t>(std::lround(vert.color.b * Mathf::Clamp01(tint.b)));
                }
                if (alpha < 1.0f) {
                    vert.color.a = static_cast<uint8_t>(std::lround(vert.color.a * Mathf::Clamp01(alpha)));
                }
                x0 = std::min(x0, vert.position.x);
                y0 = std::min(y0, vert.position.y);
                x1 = std::max(x1, vert.position.x);
                y1 = std::max(y1, vert.position.y);
                out.vertices[v] = vert;
            }
            out.bounds = parts[p].vertices.empty() ? Rect() : Rect(x0, y0, x1 - x0, y1 - y0);
        }
        cache.version = NextVersion();
    }
    const bool clipped = node.maskable && node.maskable->Maskable();
    const int depth = state.stencilDepth;
    for (size_t p = 0; p < parts.size(); ++p) {
        const GraphicDrawCache::Part& cp = cache.parts[p];
        if (parts[p].indices.size() < 3) {
            continue;
        }
        bool visible = maskPush;
        if (!visible) {
            for (const UIVertex& v : cp.vertices) {
                if (v.color.a != 0) {
                    visible = true;
                    break;
                }
            }
        }
        if (!visible) {
            continue; // fully transparent: nothing to draw
        }
        Element e;
        e.graphic = graphic;
        e.part = static_cast<int>(p);
        e.version = cache.version;
        e.texture = parts[p].texture;
        // A mask's stencil takes the shape of its sprite: its default shading discards transparent pixels.
        e.material = maskPush && !parts[p].material ? AlphaClipMaterial() : parts[p].material;
        e.key.texture = e.texture.get();
        e.key.material = e.material.get();
        e.bounds = cp.bounds;
        if (clipped && state.clip) {
            e.key.clip = state.clip;
            std::optional<Rect> inside = Intersect(cp.bounds, *state.clip);
            if (!inside && !maskPush) {
                continue; // entirely outside the clip rectangle
            }
            if (inside) {
                e.bounds = *inside;
            }
        }
        if (maskPush) {
            // Each mask level owns one stencil bit: set it where the parent levels are all set.
            const uint8_t bit = static_cast<uint8_t>(1u << depth);
            e.key.stencil.enabled = true;
            e.key.stencil.reference = static_cast<uint8_t>(bit | (bit - 1));
            e.key.stencil.readMask = static_cast<uint8_t>(bit - 1);
            e.key.stencil.writeMask = bit;
            e.key.stencil.compare = depth == 0 ? CompareFunction::Always : CompareFunction::Equal;
            e.key.stencil.pass = StencilOp::Replace;
            e.key.colorMask = showMaskGraphic ? ColorWriteMask::All : ColorWriteMask::None;
        } else if (clipped && depth > 0) {
            const uint8_t bits = static_cast<uint8_t>((1u << depth) - 1);
            e.key.stencil.enabled = true;
            e.key.stencil.reference = bits;
            e.key.stencil.readMask = bits;
            e.key.stencil.writeMask = 0;
            e.key.stencil.compare = CompareFunction::Equal;
            e.key.stencil.pass = StencilOp::Keep;
        }
        elements_.push_back(std::move(e));
    }
}

void CanvasBatcher::AddMaskPop(Graphic* graphic, const WalkState& state)
{
    const std::vector<MeshPart>& parts = graphic->MeshParts();
    const GraphicDrawCache& cache = graphic->DrawCache();
    const int depth = state.stencilDepth;
    const uint8_t bit = static_cast<uint8_t>(1u << depth);
    for (size_t p = 0; p < parts.size() && p < cache.parts.size(); ++p) {
        if (parts[p].indices.size() < 3) {
            continue;
        }
        Element e;
        e.graphic = graphic;
        e.part = static_cast<int>(p);
        e.version = cache.version;
        e.texture = parts[p].texture;
        e.material = parts[p].material ? parts[p].material : AlphaClipMaterial();
        e.key.texture = e.texture.get();
        e.key.material = e.material.get();
        e.bounds = cache.parts[p].bounds;
        // Clears this level's bit again where it was set.
        e.key.stencil.enabled = true;
        e.key.stencil.reference = static_cast<uint8_t>(bit - 1);
        e.key.stencil.readMask = static_cast<uint8_t>(bit - 1);
        e.key.stencil.writeMask = static_cast<uint8_t>(bit | (bit - 1));
        e.key.stencil.compare = CompareFunction::Equal;
        e.key.stencil.pass = StencilOp::Replace;
        e.key.colorMask = ColorWriteMask::None;
        elements_.push_back(std::move(e));
    }
}

void CanvasBatcher::BuildBatches()
{
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    const size_t n = elements_.size();
    std::vector<Key> keys;
    for (Element& e : elements_) {
        auto it = std::find(keys.begin(), keys.end(), e.key);
        if (it == keys.end()) {
            keys.push_back(e.key);
            it = keys.end() - 1;
        }
        e.keyId = static_cast<int>(it - keys.begin());
    }
    // Levels: above everything overlapped earlier, or beside it when it draws the same way.
    for (size_t i = 0; i < n; ++i) {
        Element& e = elements_[i];
        int d = 0;
        for (size_t j = 0; j < i; ++j) {
            const Element& o = elements_[j];
            if (Overlaps(e.bounds, o.bounds)) {
                d = std::max(d, o.depth + (o.keyId == e.keyId ? 0 : 1));
            }
        }
        e.depth = d;
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Element& ea = elements_[a];
        const Element& eb = elements_[b];
        if (ea.depth != eb.depth) {
            return ea.depth < eb.depth;
        }
        return ea.keyId < eb.keyId;
    });
    for (size_t idx : order) {
        const Element& e = elements_[idx];
        if (batches_.empty() || !(batches_.back().key == e.key)) {
            Batch b;
            b.key = e.key;
            b.texture = e.texture;
            b.material = e.material;
            b.firstVertex = static_cast<uint32_t>(vertices_.size());
            b.firstIndex = static_cast<uint32_t>(indices_.size());
            batches_.push_back(std::move(b));
        }
        Batch& b = batches_.back();
        const uint32_t base = static_cast<uint32_t>(vertices_.size()) - b.firstVertex;
        const auto& cached = e.graphic->DrawCache().parts[static_cast<size_t>(e.part)].vertices;
        const auto& source = e.graphic->MeshParts()[static_cast<size_t>(e.part)].indices;
        vertices_.insert(vertices_.end(), cached.begin(), cached.end());
        for (uint32_t i : source) {
            indices_.push_back(base + i);
        }
        b.vertexCount = static_cast<uint32_t>(vertices_.size()) - b.firstVertex;
        b.indexCount = static_cast<uint32_t>(indices_.size()) - b.firstIndex;
    }
    boundsMin_ = Vector3(1e30f, 1e30f, 1e30f);
    boundsMax_ = Vector3(-1e30f, -1e30f, -1e30f);
    for (const UIVertex& v : vertices_) {
        boundsMin_ = Vector3::Min(boundsMin_, v.position);
        boundsMax_ = Vector3::Max(boundsMax_, v.position);
    }
}

bool CanvasBatcher::OutsideView(const Matrix4x4& toClip) const
{
    // Outside when every corner of the box lies beyond one and the same plane of the clip volume.
    unsigned outside = 0x3f;
    for (int i = 0; i < 8 && outside != 0; ++i) {
        const Vector4 h = toClip * Vector4((i & 1) ? boundsMax_.x : boundsMin_.x, (i & 2) ? boundsMax_.y : boundsMin_.y,
                                           (i & 4) ? boundsMax_.z : boundsMin_.z, 1.0f);
        const unsigned beyond = (h.x < -h.w ? 1u : 0u) | (h.x > h.w ? 2u : 0u) | (h.y < -h.w ? 4u : 0u) |
                                (h.y > h.w ? 8u : 0u) | (h.z < -h.w ? 16u : 0u) | (h.z > h.w ? 32u : 0u);
        outside &= beyond;
    }
    return outside != 0;
}

void CanvasBatcher::Draw(RenderContext& context, bool cull)
{
    lastDrawCalls_ = 0;
    if (batches_.empty()) {
        return;
    }
    GameObject* go = canvas_->GetGameObject();
    if (!go) {
        return;
    }
    const Matrix4x4 toWorld = go->GetTransform()->LocalToWorldMatrix();
    const Matrix4x4 toClip = context.ViewProjectionMatrix() * toWorld;
    if (cull && OutsideView(toClip)) {
        return;
    }
    if (usesStencil_) {
        context.ClearDepthStencil(false, true);
    }
    const RectInt& vp = context.Viewport();
    for (const Batch& b : batches_) {
        DynamicDrawSettings settings;
        settings.texture = b.texture.get();
        settings.material = b.material.get();
        settings.matrix = toWorld;
        settings.stencil = b.key.stencil;
        settings.colorMask = b.key.colorMask;
        if (b.key.clip) {
            const Rect& c = *b.key.clip;
            const Vector3 corners[4] = {{c.x, c.y, 0}, {c.XMax(), c.y, 0}, {c.x, c.YMax(), 0}, {c.XMax(), c.YMax(), 0}};
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            bool behind = false;
            for (const Vector3& p : corners) {
                const Vector4 h = toClip * Vector4(p.x, p.y, p.z, 1.0f);
                if (h.w <= 1e-6f) {
                    behind = true;
                    break;
                }
                const float sx = static_cast<float>(vp.x) + (h.x / h.w * 0.5f + 0.5f) * static_cast<float>(vp.width);
                const float sy = static_cast<float>(vp.y) + (h.y / h.w * 0.5f + 0.5f) * static_cast<float>(vp.height);
                x0 = std::min(x0, sx);
                y0 = std::min(y0, sy);
                x1 = std::max(x1, sx);
                y1 = std::max(y1, sy);
            }
            if (!behind) {
                const int ix0 = static_cast<int>(std::floor(x0 + 0.001f));
                const int iy0 = static_cast<int>(std::floor(y0 + 0.001f));
                const int ix1 = static_cast<int>(std::ceil(x1 - 0.001f));
                const int iy1 = static_cast<int>(std::ceil(y1 - 0.001f));
                if (ix1 <= ix0 || iy1 <= iy0) {
                    continue;
                }
                settings.scissor = RectInt(ix0, iy0, ix1 - ix0, iy1 - iy0);
            }
        }
        context.DrawDynamic(std::span<const UIVertex>(vertices_.data() + b.firstVertex, b.vertexCount),
                            std::span<const uint32_t>(indices_.data() + b.firstIndex, b.indexCount), settings);
        ++lastDrawCalls_;
    }
}

} // namespace engine::detail
