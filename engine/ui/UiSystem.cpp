#include "engine/ui/UiSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/detail/CanvasBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class T> void RemoveFrom(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

int Depth(const GameObject* go)
{
    int d = 0;
    for (const GameObject* p = go ? go->ParentObject() : nullptr; p; p = p->ParentObject()) {
        ++d;
    }
    return d;
}

// Sets a world pose only when it differs, so an unchanged canvas does not mark its whole tree as moved.
void DrivePose(Transform* t, const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Vector3 localScale = scale;
    if (const Transform* parent = t->Parent()) {
        const Vector3 ps = parent->LossyScale();
        localScale = Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                             ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    const Vector3 s = t->LocalScale();
    if (s.x != localScale.x || s.y != localScale.y || s.z != localScale.z) {
        t->SetLocalScale(localScale);
    }
    const Quaternion r = t->Rotation();
    if (r.x != rotation.x || r.y != rotation.y || r.z != rotation.z || r.w != rotation.w) {
        t->SetRotation(rotation);
    }
    const Vector3 p = t->Position();
    if (p.x != position.x || p.y != position.y || p.z != position.z) {
        t->SetPosition(position);
    }
}

} // namespace

UiSystem::UiSystem() = default;

UiSystem::~UiSystem()
{
    // The render system may have gone first (services go newest first).
    if (RenderSystem* rs = RenderSystem::Current(); rs && rs == hookedSystem_) {
        for (const auto& hook : overlayHooks_) {
            rs->RemoveHook(hook.second);
        }
        if (cameraHook_ >= 0) {
            rs->RemoveHook(cameraHook_);
        }
    }
}

UiSystem* UiSystem::Current()
{
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Service<UiSystem>() : nullptr;
}

UiSystem* UiSystem::Get()
{
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) {
        return nullptr;
    }
    if (UiSystem* ui = rt->Service<UiSystem>()) {
        return ui;
    }
    UiSystem* ui = rt->AddService(std::make_unique<UiSystem>());
    rt->AddSystem(
        FramePhase::Render,
        [] {
            if (UiSystem* current = UiSystem::Current()) {
                current->Update();
            }
        },
        kUpdateOrder);
    return ui;
}

void UiSystem::AddCanvas(Canvas* canvas)
{
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas* canvas)
{
    RemoveFrom(canvases_, canvas);
}

void UiSystem::AddLayoutGroup(LayoutGroup* group)
{
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
        groups_.push_back(group);
    }
}

void UiSystem::RemoveLayoutGroup(LayoutGroup* group)
{
    RemoveFrom(groups_, group);
}

void UiSystem::AddFitter(ContentSizeFitter* fitter)
{
    if (std::find(fitters_.begin(), fitters_.end(), fitter) == fitters_.end()) {
        fitters_.push_back(fitter);
    }
}

void UiSystem::RemoveFitter(ContentSizeFitter* fitter)
{
    RemoveFrom(fitters_, fitter);
}

void UiSystem::MarkLayoutRoot(RectTransform* root)
{
    for (const Ref<RectTransform>& r : layoutRoots_) {
        if (r.Get() == root) {
            return;
        }
    }
    layoutRoots_.emplace_back(root);
}

std::vector<Ref<RectTransform>> UiSystem::TakeLayoutRoots()
{
    std::vector<Ref<RectTransform>> out;
    out.swap(layoutRoots_);
    return out;
}

void UiSystem::Update()
{
    if (updating_) {
        return; // a callback of the update asked for another
    }
    updating_ = true;
    SafeCall([&] {
        UpdateRootCanvases();
        RunLayouts();
        BuildCanvases();
        SyncHooks();
    });
    updating_ = false;
}

void UiSystem::UpdateRootCanvases()
{
    const std::vector<Canvas*> canvases = canvases_;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas()) {
            continue;
        }
        if (CanvasScaler* scaler = canvas->Scaler(); scaler && scaler->IsActiveAndEnabled()) {
            scaler->Handle();
        }
        const RenderMode mode = canvas->GetRenderMode();
        RectTransform* rt = canvas->GetRectTransform();
        if (mode == RenderMode::WorldSpace || !rt) {
            continue;
        }
        const Rect pixels = canvas->PixelRect();
        const float s = canvas->ScaleFactor();
        // The root measures the screen (or the camera's viewport) in canvas units.
        if (rt->AnchorMin() != Vector2(0, 0)) {
            rt->SetAnchorMin(Vector2(0, 0));
        }
        if (rt->AnchorMax() != Vector2(1, 1)) {
            rt->SetAnchorMax(Vector2(1, 1));
        }
        if (rt->SizeDelta() != Vector2(0, 0)) {
            rt->SetSizeDelta(Vector2(0, 0));
        }
        if (rt->Pivot() != Vector2(0.5f, 0.5f)) {
            rt->SetPivot(Vector2(0.5f, 0.5f));
        }
        rt->SetDrivenParentRect(Rect(0.0f, 0.0f, pixels.width / s, pixels.height / s));
        Camera* camera = canvas->WorldCamera();
        if (mode == RenderMode::ScreenSpaceCamera && camera) {
            // The plane `planeDistance` in front of the camera, scaled so one canvas unit covers 1 / s pixels.
            Transform* ct = camera->GetTransform();
            const float distance = canvas->PlaneDistance();
            float planeHeight = camera->Orthographic()
                                    ? 2.0f * camera->OrthographicSize()
                                    : 2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
            const float unitsPerPixel = pixels.height > 0.0f ? planeHeight / pixels.height : 1.0f;
            const float k = unitsPerPixel * s;
            DrivePose(rt, ct->Position() + ct->Forward() * distance, ct->Rotation(), Vector3(k, k, k));
        } else {
            DrivePose(rt, Vector3(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0.0f),
                      Quaternion::identity, Vector3(s, s, s));
        }
    }
}

void UiSystem::RunLayouts()
{
    for (LayoutGroup* g : groups_) {
        if (g->IsActiveAndEnabled() && g->LayoutInputsChanged()) {
            g->SetDirty();
        }
    }
    for (ContentSizeFitter* f : fitters_) {
        if (f->IsActiveAndEnabled() && f->LayoutInputsChanged()) {
            f->SetDirty();
        }
    }
    LayoutRebuilder::RebuildMarked();
    for (LayoutGroup* g : groups_) {
        g->RememberLayoutInputs();
    }
    for (ContentSizeFitter* f : fitters_) {
        f->RememberLayoutInputs();
    }
}

std::vector<Canvas*> UiSystem::DrawRoots() const
{
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (c->IsActiveAndEnabled() && c->IsDrawRoot()) {
            roots.push_back(c);
        }
    }
    return roots;
}

void UiSystem::BuildCanvases()
{
    const std::vector<Canvas*> roots = DrawRoots();
    // A glyph rasterised for one text can grow a font's atlas and move the glyphs of texts built before it in
    // this walk; they see the new atlas version and build again.
    for (int pass = 0; pass < 3; ++pass) {
        bool stale = false;
        for (Canvas* c : roots) {
            c->Batcher().Rebuild();
        }
        for (Canvas* c : roots) {
            for (Graphic* g : c->Batcher().Graphics()) {
                if (g->NeedsRebuild()) {
                    stale = true;
                    break;
                }
            }
            if (stale) {
                break;
            }
        }
        if (!stale) {
            break;
        }
    }
    Font::ApplyAllAtlases();
}

void UiSystem::SyncHooks()
{
    RenderSystem* rs = RenderSystem::Current();
    if (rs != hookedSystem_) {
        // A new renderer: the hooks of the old one went with it.
        overlayHooks_.clear();
        cameraHook_ = -1;
        hookedSystem_ = rs;
    }
    if (!rs) {
        return;
    }
    std::vector<int> orders;
    bool anyCamera = false;
    for (Canvas* c : DrawRoots()) {
        const RenderMode mode = c->GetRenderMode();
        const bool overlay = mode == RenderMode::ScreenSpaceOverlay ||
                             (mode == RenderMode::ScreenSpaceCamera && !c->RootCanvas()->WorldCamera());
        if (overlay) {
            orders.push_back(c->EffectiveSortingOrder());
        } else {
            anyCamera = true;
        }
    }
    for (auto it = overlayHooks_.begin(); it != overlayHooks_.end();) {
        if (std::find(orders.begin(), orders.end(), it->first) == orders.end()) {
            rs->RemoveHook(it->second);
            it = overlayHooks_.erase(it);
        } else {
            ++it;
        }
    }
    for (int order : orders) {
        if (!overlayHooks_.count(order)) {
            overlayHooks_[order] = rs->AddOverlayHook(order, [order](RenderContext& ctx) {
                if (UiSystem* ui = UiSystem::Current()) {
                    ui->DrawOverlay(order, ctx);
                }
            });
        }
    }
    if (anyCamera && cameraHook_ < 0) {
        // After other camera hooks of the same camera: UI draws over the scene's effects.
        cameraHook_ = rs->AddCameraHook(1000, [](Camera& camera, RenderContext& ctx) {
            if (UiSystem* ui = UiSystem::Current()) {
                ui->DrawCamera(camera, ctx);
            }
        });
    }
}

void UiSystem::DrawOverlay(int order, RenderContext& context)
{
    std::vector<Canvas*> list;
    for (Canvas* c : DrawRoots()) {
        const RenderMode mode = c->GetRenderMode();
        const bool overlay = mode == RenderMode::ScreenSpaceOverlay ||
                             (mode == RenderMode::ScreenSpaceCamera && !c->RootCanvas()->WorldCamera());
        if (overlay && c->EffectiveSortingOrder() == order) {
            list.push_back(c);
        }
    }
    // Equal orders: parents before the canvases nested in them, then in the order they appeared.
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return Depth(a->GetGameObject()) < Depth(b->GetGameObject()); });
    if (countedFrame_ != Time::FrameCount()) {
        countedFrame_ = Time::FrameCount();
        lastDrawCalls_ = 0;
    }
    for (Canvas* c : list) {
        context.SetPixelSpace();
        c->Batcher().Draw(context);
        lastDrawCalls_ += c->Batcher().LastDrawCalls();
    }
}

void UiSystem::DrawCamera(Camera& camera, RenderContext& context)
{
    struct Item
    {
        Canvas* canvas;
        int order;
        float distance;
        bool world;
    };
    std::vector<Item> items;
    const Vector3 eye = camera.GetTransform()->Position();
    for (Canvas* c : DrawRoots()) {
        Canvas* root = c->RootCanvas();
        const RenderMode mode = root->GetRenderMode();
        bool draws = false;
        if (mode == RenderMode::ScreenSpaceCamera) {
            draws = root->WorldCamera() == &camera;
        } else if (mode == RenderMode::WorldSpace) {
            const int layer = c->GetGameObject()->Layer();
            draws = (camera.CullingMask() & (1 << layer)) != 0;
        }
        if (draws) {
            const float d = (c->GetTransform()->Position() - eye).Magnitude();
            items.push_back({c, c->EffectiveSortingOrder(), d, mode == RenderMode::WorldSpace});
        }
    }
    if (items.empty()) {
        return;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.distance > b.distance;
    });
    if (countedFrame_ != Time::FrameCount()) {
        countedFrame_ = Time::FrameCount();
        lastDrawCalls_ = 0;
    }
    for (const Item& item : items) {
        // A world canvas out of this camera's view sends nothing.
        item.canvas->Batcher().Draw(context, item.world);
        lastDrawCalls_ += item.canvas->Batcher().LastDrawCalls();
    }
}

} // namespace engine
