#include "engine/render/RenderSystem.h"

#include "engine/render/BlitShaders.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Volume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

const char* const detail::kBlitVertexSource = R"(layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
out vec2 v_UV;
void main()
{
    v_UV = a_UV;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";

namespace {

const char* kColorAdjustFragment = R"(in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _ColorFilter;
uniform float _Saturation;
out vec4 fragColor;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 rgb = c.rgb * _ColorFilter.rgb;
    float luma = dot(rgb, vec3(0.2126729, 0.7151522, 0.0721750));
    rgb = vec3(luma) + (rgb - vec3(luma)) * (1.0 + _Saturation * 0.01);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), c.a);
}
)";

struct Plane4
{
    Vector3 n;
    float d;
};

// The six planes of a view-projection matrix (OpenGL clip space), normals pointing inwards.
std::array<Plane4, 6> FrustumPlanes(const Matrix4x4& m)
{
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    std::array<Vector4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane4, 6> out;
    for (size_t i = 0; i < 6; ++i) {
        out[i] = {Vector3(p[i].x, p[i].y, p[i].z), p[i].w};
    }
    return out;
}

bool BoxOutside(const std::array<Plane4, 6>& planes, const Bounds& b)
{
    for (const Plane4& p : planes) {
        float r = std::abs(p.n.x) * b.extents.x + std::abs(p.n.y) * b.extents.y + std::abs(p.n.z) * b.extents.z;
        if (Vector3::Dot(p.n, b.center) + p.d < -r) {
            return true;
        }
    }
    return false;
}

RectInt ToPixels(const Rect& r)
{
    int x0 = static_cast<int>(std::lround(r.x));
    int y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return RectInt(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// The camera's viewport in a target of the given size.
RectInt ViewportIn(const Camera& camera, int width, int height)
{
    const Rect& n = camera.GetRect();
    float x0 = std::clamp(n.x, 0.0f, 1.0f), y0 = std::clamp(n.y, 0.0f, 1.0f);
    float x1 = std::clamp(n.x + n.width, 0.0f, 1.0f), y1 = std::clamp(n.y + n.height, 0.0f, 1.0f);
    return ToPixels(Rect(x0 * width, y0 * height, std::max(0.0f, x1 - x0) * width, std::max(0.0f, y1 - y0) * height));
}

LightState CurrentLight()
{
    LightState light;
    light.ambient = RenderSettings::AmbientLight();
    if (Light* l = Light::MainDirectional()) {
        light.hasLight = true;
        light.direction = (-l->GetTransform()->Forward()).Normalized();
        light.color = l->GetColor() * l->Intensity();
        light.color.a = 1.0f;
    }
    return light;
}

const std::shared_ptr<Material>& ErrorMaterial()
{
    static const std::shared_ptr<Material> m = std::make_shared<Material>(Shader::ErrorShader());
    return m;
}

} // namespace

struct RenderSystem::Hook
{
    int id;
    int order;
    int sequence;
    bool overlay;
    CameraHook camera;
    OverlayHook screen;
};

struct RenderSystem::DrawItem
{
    const Mesh* mesh = nullptr;
    const ParticleSystem* particles = nullptr;
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    Matrix4x4 matrix;
    int submesh = 0;
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
};

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device)
    : device_(device ? std::move(device) : CreateNullRenderDevice())
{
    device_->SetScreenSize(Screen::Width(), Screen::Height());
}

RenderSystem::~RenderSystem()
{
    // Pooled targets hold storage of this device.
    RenderTexture::ClearTemporaryPool();
    RenderTexture::SetActive(nullptr);
}

RenderSystem* RenderSystem::Current()
{
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Service<RenderSystem>() : nullptr;
}

int RenderSystem::AddCameraHook(int order, CameraHook hook)
{
    int id = nextHookId_++;
    hooks_.push_back({id, order, hookSequence_++, false, std::move(hook), {}});
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    return id;
}

int RenderSystem::AddOverlayHook(int order, OverlayHook hook)
{
    int id = nextHookId_++;
    hooks_.push_back({id, order, hookSequence_++, true, {}, std::move(hook)});
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    return id;
}

void RenderSystem::RemoveHook(int id)
{
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void RenderSystem::RequestScreenshot(const std::filesystem::path& file)
{
    pendingScreenshots_.push_back(file);
}

const Material& RenderSystem::ColorAdjustmentMaterial(const ColorAdjustments& adjust)
{
    if (!colorAdjustMaterial_) {
        ShaderRenderState state;
        state.zWrite = false;
        state.zTest = CompareFunction::Always;
        state.cull = CullMode::Off;
        auto shader =
            std::make_shared<Shader>("Hidden/ColorAdjustments", detail::kBlitVertexSource, kColorAdjustFragment, state);
        colorAdjustMaterial_ = std::make_shared<Material>(shader);
    }
    colorAdjustMaterial_->SetColor("_ColorFilter", adjust.colorFilter);
    colorAdjustMaterial_->SetFloat("_Saturation", adjust.saturation);
    return *colorAdjustMaterial_;
}

void RenderSystem::RenderFrame()
{
    ++renderDepth_;
    device_->Stats() = RenderStats{};
    device_->SetScreenSize(Screen::Width(), Screen::Height());
    device_->BeginFrame();
    RenderTexture::TrimTemporaryPool(Time::FrameCount());
    for (Renderer* r : Renderer::All()) {
        r->SetVisible(false);
    }

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllCameras()) {
        if (c->RenderType() == CameraRenderType::Base) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        bool at = a->TargetTexture() != nullptr, bt = b->TargetTexture() != nullptr;
        if (at != bt) {
            return at;
        }
        return a->Depth() < b->Depth();
    });

    bool screenDrawn = false;
    for (Camera* c : cameras) {
        // A hook or callback of an earlier camera may have disabled or destroyed this one.
        if (std::find(Camera::AllCameras().begin(), Camera::AllCameras().end(), c) == Camera::AllCameras().end()) {
            continue;
        }
        screenDrawn = screenDrawn || !c->TargetTexture();
        RenderStack(*c);
    }
    if (!screenDrawn) {
        device_->SetTarget(nullptr, RectInt(0, 0, device_->ScreenWidth(), device_->ScreenHeight()));
        device_->Clear(true, true, true, Color::black);
    }
    RunOverlayPass();
    lastStats_ = device_->Stats();
    ++framesRendered_;
    --renderDepth_;
}

void RenderSystem::RenderCameraNow(Camera& camera)
{
    ++renderDepth_;
    if (camera.RenderType() == CameraRenderType::Base) {
        RenderStack(camera);
    } else {
        RenderTexture* target = camera.TargetTexture().get();
        int w = target ? target->Width() : device_->ScreenWidth();
        int h = target ? target->Height() : device_->ScreenHeight();
        RenderCamera(camera, target, ViewportIn(camera, w, h), false);
    }
    --renderDepth_;
}

void RenderSystem::RenderStack(Camera& base)
{
    RenderTexture* target = base.TargetTexture().get();
    const int tw = target ? target->Width() : device_->ScreenWidth();
    const int th = target ? target->Height() : device_->ScreenHeight();

    std::vector<Camera*> stack = {&base};
    for (const Ref<Camera>& ref : base.CameraStack()) {
        Camera* c = ref.Get();
        if (!c || c == &base || c->RenderType() != CameraRenderType::Overlay || !c->IsActiveAndEnabled()) {
            continue;
        }
        stack.push_back(c);
    }

    const RectInt baseViewport = ViewportIn(base, tw, th);
    if (baseViewport.width <= 0 || baseViewport.height <= 0) {
        return;
    }
    int lastPost = -1;
    ColorAdjustments adjust = Volume::EvaluateColorAdjustments();
    const bool baseClears =
        base.ClearFlags() == CameraClearFlags::SolidColor || base.ClearFlags() == CameraClearFlags::Skybox;
    // Post-processing draws the stack into a temporary target first, so the base camera must paint all of it.
    if (!adjust.IsNeutral() && baseClears) {
        for (size_t i = 0; i < stack.size(); ++i) {
            if (stack[i]->RenderPostProcessing()) {
                lastPost = static_cast<int>(i);
            }
        }
    }

    std::shared_ptr<RenderTexture> intermediate;
    if (lastPost >= 0) {
        intermediate = RenderTexture::GetTemporary(baseViewport.width, baseViewport.height, 24);
    }
    for (size_t i = 0; i < stack.size(); ++i) {
        Camera& cam = *stack[i];
        RectInt vp = ViewportIn(cam, tw, th);
        const bool isOverlay = i > 0;
        if (intermediate && static_cast<int>(i) <= lastPost) {
            RectInt local(vp.x - baseViewport.x, vp.y - baseViewport.y, vp.width, vp.height);
            local.ClampToBounds(RectInt(0, 0, baseViewport.width, baseViewport.height));
            RenderCamera(cam, intermediate.get(), local, isOverlay);
            if (static_cast<int>(i) == lastPost) {
                device_->Blit(intermediate.get(), target, baseViewport, &ColorAdjustmentMaterial(adjust));
                RenderTexture::ReleaseTemporary(intermediate);
                intermediate.reset();
            }
        } else {
            RenderCamera(cam, target, vp, isOverlay);
        }
    }
}

void RenderSystem::RenderCamera(Camera& camera, RenderTexture* drawTarget, const RectInt& viewport, bool isOverlay)
{
    if (viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    RenderStats& stats = device_->Stats();
    ++stats.cameras;
    detail::SetCurrentCamera(&camera);
    device_->SetTarget(drawTarget, viewport);
    if (isOverlay) {
        device_->Clear(false, true, true, Color::clear);
    } else {
        switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device_->Clear(true, true, true, camera.BackgroundColor());
            break;
        case CameraClearFlags::Depth:
            device_->Clear(false, true, true, Color::clear);
            break;
        case CameraClearFlags::Nothing:
            break;
        }
    }

    Transform* camT = camera.GetTransform();
    const Vector3 camPos = camT->Position();
    const Vector3 camForward = camT->Forward();
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Matrix4x4 projection =
        camera.ProjectionMatrix(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    ViewState viewState{view, projection, camPos, Time::GameTime()};
    device_->SetView(viewState);
    device_->SetLighting(CurrentLight());

    const auto planes = FrustumPlanes(projection * view);
    const int mask = camera.CullingMask();
    items_.clear();
    for (Renderer* r : Renderer::All()) {
        GameObject* go = r->GetGameObject();
        if (!((static_cast<uint32_t>(mask) >> (go->Layer() & 31)) & 1u)) {
            continue;
        }
        const Mesh* mesh = r->RenderMesh();
        if (!mesh || mesh->VertexCount() == 0 || mesh->SubMeshCount() == 0) {
            continue;
        }
        Bounds bounds = r->GetBounds();
        if (BoxOutside(planes, bounds)) {
            ++stats.culled;
            continue;
        }
        r->SetVisible(true);
        const Matrix4x4& matrix = go->GetTransform()->LocalToWorldMatrix();
        const float distance = Vector3::Dot(bounds.center - camPos, camForward);
        const auto& materials = r->SharedMaterials();
        const int subCount = mesh->SubMeshCount();
        const int drawCount = materials.empty() ? subCount : std::max(subCount, static_cast<int>(materials.size()));
        for (int i = 0; i < drawCount; ++i) {
            const Material* mat = nullptr;
            if (materials.empty()) {
                mat = ErrorMaterial().get();
            } else if (i < static_cast<int>(materials.size())) {
                mat =
                    materials[static_cast<size_t>(i)] ? materials[static_cast<size_t>(i)].get() : ErrorMaterial().get();
            } else {
                continue; // a submesh without a material is not drawn
            }
            DrawItem item;
            item.mesh = mesh;
            item.renderer = r;
            item.material = mat;
            item.matrix = matrix;
            item.submesh = std::min(i, subCount - 1);
            item.queue = mat->RenderQueue();
            item.sortingOrder = r->SortingOrder();
            item.distance = distance;
            items_.push_back(item);
        }
    }
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->ParticleCount() == 0 || !ps->IsActiveAndEnabled()) {
            continue;
        }
        GameObject* go = ps->GetGameObject();
        if (!((static_cast<uint32_t>(mask) >> (go->Layer() & 31)) & 1u)) {
            continue;
        }
        const Material* mat =
            ps->renderer.material ? ps->renderer.material.get() : ParticleSystem::DefaultMaterial().get();
        DrawItem item;
        item.particles = ps;
        item.material = mat;
        item.queue = mat->RenderQueue();
        item.sortingOrder = ps->renderer.sortingOrder;
        item.distance = Vector3::Dot(go->GetTransform()->Position() - camPos, camForward);
        items_.push_back(item);
    }
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.queue <= RenderQueue::GeometryLast) {
            // Opaque: group by shader and material for fewer state changes, then front to back.
            const Shader* sa = a.material->GetShader().get();
            const Shader* sb = b.material->GetShader().get();
            if (sa != sb) {
                return sa < sb;
            }
            if (a.material != b.material) {
                return a.material < b.material;
            }
            return a.distance < b.distance;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.distance > b.distance;
    });
    for (const DrawItem& item : items_) {
        if (item.mesh) {
            device_->DrawMesh(*item.mesh, item.submesh, item.matrix, *item.material);
        } else if (item.particles) {
            scratchVertices_.clear();
            scratchIndices_.clear();
            item.particles->BuildGeometry(camera, scratchVertices_, scratchIndices_);
            if (!scratchIndices_.empty()) {
                DynamicDrawSettings settings;
                settings.material = item.material;
                device_->DrawDynamic(scratchVertices_, scratchIndices_, settings);
            }
        }
    }

    // Hooks and callbacks may add or remove hooks: work on a copy.
    std::vector<Hook> hooks = hooks_;
    for (const Hook& h : hooks) {
        if (!h.overlay && h.camera) {
            RenderContext ctx(*device_, &camera, drawTarget, viewport, view, projection, camPos, Time::GameTime());
            SafeCall([&] { h.camera(camera, ctx); });
            device_->SetTarget(drawTarget, viewport);
            device_->SetView(viewState);
        }
    }
    detail::SetCurrentCamera(nullptr);
    SafeCall([&] { camera.AfterRender().Invoke(camera); });
    SafeCall([&] { Camera::AfterAnyRender().Invoke(camera); });
}

void RenderSystem::RunOverlayPass()
{
    const int w = device_->ScreenWidth();
    const int h = device_->ScreenHeight();
    const RectInt full(0, 0, w, h);
    const Matrix4x4 projection =
        Matrix4x4::Ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -10000.0f, 10000.0f);
    std::vector<Hook> hooks = hooks_;
    bool begun = false;
    for (const Hook& hk : hooks) {
        if (!hk.overlay || !hk.screen) {
            continue;
        }
        if (!begun) {
            begun = true;
            device_->SetTarget(nullptr, full);
            // The overlay sorts by hook order, not by the cameras' depth.
            device_->Clear(false, true, true, Color::clear);
        }
        RenderContext ctx(*device_, nullptr, nullptr, full, Matrix4x4::identity, projection, Vector3::zero,
                          Time::GameTime());
        ctx.Apply();
        SafeCall([&] { hk.screen(ctx); });
    }
}

void RenderSystem::EndFrame()
{
    if (!pendingScreenshots_.empty()) {
        std::vector<std::filesystem::path> files;
        files.swap(pendingScreenshots_);
        const int w = device_->ScreenWidth();
        const int h = device_->ScreenHeight();
        std::vector<Color32> pixels;
        if (device_->ReadPixels(nullptr, RectInt(0, 0, w, h), pixels)) {
            Texture2D image(w, h, TextureFormat::RGB24, false);
            image.SetPixels32(pixels);
            std::vector<uint8_t> png = image.EncodeToPNG();
            for (const auto& file : files) {
                if (WriteImageFile(file, png)) {
                    Log::Info("Screenshot written to " + file.string());
                }
            }
        } else {
            Log::Error("The screen could not be read for a screenshot.");
        }
    }
    device_->Present();
}

RenderContext::RenderContext(RenderDevice& device, Camera* camera, RenderTexture* target, const RectInt& viewport,
                             const Matrix4x4& view, const Matrix4x4& projection, const Vector3& cameraPosition,
                             float time)
    : device_(&device), camera_(camera), target_(target), viewport_(viewport), view_(view), projection_(projection),
      cameraPosition_(cameraPosition), time_(time)
{}

void RenderContext::Apply()
{
    device_->SetView(ViewState{view_, projection_, cameraPosition_, time_});
}

void RenderContext::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection)
{
    view_ = view;
    projection_ = projection;
    Apply();
}

void RenderContext::SetPixelSpace()
{
    SetViewProjection(Matrix4x4::identity, Matrix4x4::Ortho(0.0f, static_cast<float>(viewport_.width), 0.0f,
                                                            static_cast<float>(viewport_.height), -10000.0f, 10000.0f));
}

void RenderContext::DrawMesh(const Mesh& mesh, const Matrix4x4& objectToWorld, const Material& material, int submesh)
{
    device_->DrawMesh(mesh, submesh, objectToWorld, material);
}

void RenderContext::DrawDynamic(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                                const DynamicDrawSettings& settings)
{
    if (camera_ == nullptr && !settings.depthTest) {
        DynamicDrawSettings s = settings;
        s.depthTest = CompareFunction::Always;
        device_->DrawDynamic(vertices, indices, s);
        return;
    }
    device_->DrawDynamic(vertices, indices, settings);
}

void RenderContext::ClearDepthStencil(bool depth, bool stencil)
{
    device_->Clear(false, depth, stencil, Color::clear);
}

RenderSystem& SetupRendering(Runtime& runtime, std::unique_ptr<RenderDevice> device)
{
    Primitives::RegisterAssets();
    RenderSystem* rs = runtime.AddService(std::make_unique<RenderSystem>(std::move(device)));
    runtime.AddSystem(FramePhase::Render, [] {
        if (RenderSystem* current = RenderSystem::Current()) {
            current->RenderFrame();
        }
    });
    runtime.AddSystem(
        FramePhase::FrameEnd,
        [] {
            if (RenderSystem* current = RenderSystem::Current()) {
                current->EndFrame();
            }
        },
        -1000);
    return *rs;
}

} // namespace engine
