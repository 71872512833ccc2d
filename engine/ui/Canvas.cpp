#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/CanvasBatcher.h"

#include <algorithm>

namespace engine {

namespace detail {
uint64_t& CanvasHierarchyVersion()
{
    static uint64_t version = 1;
    return version;
}

uint64_t& UiComponentVersion()
{
    static uint64_t version = 1;
    return version;
}
} // namespace detail

Canvas::Canvas() : batcher_(std::make_unique<detail::CanvasBatcher>(*this)) {}

Canvas::~Canvas() = default;

engine::RenderMode Canvas::GetRenderMode() const
{
    const Canvas* root = RootCanvas();
    return root ? root->renderMode : renderMode;
}

void Canvas::SetRenderMode(engine::RenderMode mode)
{
    renderMode = mode;
}

void Canvas::SetWorldCamera(Camera* camera)
{
    worldCamera = camera;
}

void Canvas::SetOverrideSorting(bool value)
{
    if (overrideSorting != value) {
        overrideSorting = value;
        ++detail::CanvasHierarchyVersion();
    }
}

void Canvas::RefreshLookups() const
{
    const uint64_t hierarchy = detail::CanvasHierarchyVersion();
    const uint64_t components = detail::UiComponentVersion();
    if (lookupHierarchy_ == hierarchy && lookupComponents_ == components) {
        return;
    }
    lookupHierarchy_ = hierarchy;
    lookupComponents_ = components;
    Canvas* self = const_cast<Canvas*>(this);
    const GameObject* go = GetGameObject();
    // The topmost enabled canvas above, and the nearest one that draws its own list.
    Canvas* top = self;
    for (const GameObject* p = go ? go->ParentObject() : nullptr; p; p = p->ParentObject()) {
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
            top = c;
        }
    }
    rootCanvas_ = top;
    drawingCanvas_ = self;
    for (const GameObject* p = go; p; p = p->ParentObject()) {
        Canvas* c = p->GetComponent<Canvas>();
        if (!c || (c != this && !c->IsActiveAndEnabled())) {
            continue;
        }
        if (c == this ? overrideSorting || top == this : c->IsDrawRoot()) {
            drawingCanvas_ = c;
            break;
        }
    }
    scaler_ = go ? go->GetComponent<CanvasScaler>() : nullptr;
}

bool Canvas::IsRootCanvas() const
{
    return RootCanvas() == this;
}

Canvas* Canvas::RootCanvas() const
{
    RefreshLookups();
    return rootCanvas_;
}

bool Canvas::IsDrawRoot() const
{
    return overrideSorting || IsRootCanvas();
}

Canvas* Canvas::DrawingCanvas() const
{
    RefreshLookups();
    return drawingCanvas_;
}

CanvasScaler* Canvas::Scaler() const
{
    RefreshLookups();
    if (scaler_ && scaler_->IsDestroying()) {
        return GetComponent<CanvasScaler>(); // another one, if any
    }
    return scaler_;
}

int Canvas::EffectiveSortingOrder() const
{
    const Canvas* d = DrawingCanvas();
    return d ? d->sortingOrder : sortingOrder;
}

float Canvas::ScaleFactor() const
{
    const Canvas* root = RootCanvas();
    return root == this ? scaleFactor_ : root->ScaleFactor();
}

void Canvas::SetScaleFactor(float factor)
{
    scaleFactor_ = std::max(0.0001f, factor);
}

float Canvas::ReferencePixelsPerUnit() const
{
    const Canvas* root = RootCanvas();
    return root == this ? referencePixelsPerUnit_ : root->ReferencePixelsPerUnit();
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* go = GetGameObject();
    return go ? go->GetRectTransform() : nullptr;
}

engine::Rect Canvas::PixelRect() const
{
    const Canvas* root = RootCanvas();
    if (root->renderMode == engine::RenderMode::ScreenSpaceCamera && root->worldCamera) {
        return root->worldCamera->PixelRect();
    }
    return engine::Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

engine::Rect Canvas::SafeArea() const
{
    const engine::Rect pixels = PixelRect();
    engine::Rect safe = Screen::SafeArea();
    const float s = ScaleFactor();
    const float x0 = std::clamp(safe.x, pixels.x, pixels.XMax()) - pixels.x;
    const float y0 = std::clamp(safe.y, pixels.y, pixels.YMax()) - pixels.y;
    const float x1 = std::clamp(safe.XMax(), pixels.x, pixels.XMax()) - pixels.x;
    const float y1 = std::clamp(safe.YMax(), pixels.y, pixels.YMax()) - pixels.y;
    return engine::Rect(x0 / s, y0 / s, (x1 - x0) / s, (y1 - y0) / s);
}

Camera* Canvas::EventCamera() const
{
    const Canvas* root = RootCanvas();
    if (root->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (root->renderMode == engine::RenderMode::ScreenSpaceCamera) {
        return root->worldCamera.Get();
    }
    return root->worldCamera ? root->worldCamera.Get() : Camera::Main();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const
{
    return DrawingCanvas()->batcher_->Graphics();
}

int Canvas::LastDrawCalls() const
{
    return batcher_->LastDrawCalls();
}

void Canvas::ForceUpdateCanvases()
{
    if (UiSystem* ui = UiSystem::Get()) {
        ui->Update();
    }
}

const std::vector<Canvas*>& Canvas::AllCanvases()
{
    static const std::vector<Canvas*> none;
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->Canvases() : none;
}

detail::CanvasBatcher& Canvas::Batcher()
{
    return *batcher_;
}

void Canvas::OnEnable()
{
    ++detail::CanvasHierarchyVersion();
    if (UiSystem* ui = UiSystem::Get()) {
        ui->AddCanvas(this);
    }
}

void Canvas::OnDisable()
{
    ++detail::CanvasHierarchyVersion();
    if (UiSystem* ui = UiSystem::Current()) {
        ui->RemoveCanvas(this);
    }
}

void Canvas::OnTransformParentChanged()
{
    ++detail::CanvasHierarchyVersion();
}

} // namespace engine
