// The frame on the null device: which cameras render in which order, what they draw, hooks, stacks,
// post-processing, capture, and scene files naming render components.

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Volume.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

class FrameTest : public rendertest::NullRenderTest
{
protected:
    Camera* MakeCamera(const std::string& name, float depth, const Color& background = Color::black)
    {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetDepth(depth);
        cam->SetBackgroundColor(background);
        cam->AfterRender().Add([this, name](Camera&) { order_.push_back(name); });
        return cam;
    }
    GameObject* Cube(const Vector3& position, int layer = 0)
    {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube);
        go->GetTransform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    const RenderStats& Frame()
    {
        order_.clear();
        runtime_->Step(1.0f / 30.0f);
        return rs_->LastFrameStats();
    }

    std::vector<std::string> order_;
};

} // namespace

TEST_F(FrameTest, CamerasRenderTargetTexturesFirstThenByDepthWithTheirStacks)
{
    Camera* ui = MakeCamera("ui", -5);
    ui->SetRenderType(CameraRenderType::Overlay);
    Camera* lonely = MakeCamera("lonely overlay", -9);
    lonely->SetRenderType(CameraRenderType::Overlay);
    Camera* main = MakeCamera("main", 0);
    main->CameraStack().push_back(ui);
    MakeCamera("back", -1);
    Camera* preview = MakeCamera("preview", 10);
    preview->SetTargetTexture(std::make_shared<RenderTexture>(32, 32, 16));

    const RenderStats& stats = Frame();
    EXPECT_EQ(order_, (std::vector<std::string>{"preview", "back", "main", "ui"}));
    EXPECT_EQ(stats.cameras, 4);

    main->SetEnabled(false); // its stack goes with it
    Frame();
    EXPECT_EQ(order_, (std::vector<std::string>{"preview", "back"}));
}

TEST_F(FrameTest, CamerasDrawWhatTheirLayersAndFrustumShow)
{
    Camera* cam = MakeCamera("main", 0);
    cam->SetCullingMask(~(1 << 9));
    GameObject* front = Cube({0, 0, 0});
    GameObject* behind = Cube({0, 0, -20});
    GameObject* hidden = Cube({1, 0, 0}, 9);
    GameObject* off = Cube({-1, 0, 0});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* inactive = Cube({0, 1, 0});
    inactive->SetActive(false);

    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.culled, 1);
    EXPECT_TRUE(front->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_FALSE(behind->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_FALSE(hidden->GetComponent<MeshRenderer>()->IsVisible());

    cam->SetCullingMask(1 << 9);
    EXPECT_EQ(Frame().drawCalls, 1);
    EXPECT_TRUE(hidden->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_FALSE(front->GetComponent<MeshRenderer>()->IsVisible());
    cam->SetCullingMask(0);
    EXPECT_EQ(Frame().drawCalls, 0);
}

TEST_F(FrameTest, EachMaterialDrawsItsSubmeshAndMissingMaterialsDrawTheErrorShader)
{
    MakeCamera("main", 0);
    GameObject* go = GameObject::Create("Two parts");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Material::Default(), Material::Default()});
    EXPECT_EQ(Frame().drawCalls, 2);
    renderer->SetSharedMaterials({Material::Default()});
    EXPECT_EQ(Frame().drawCalls, 1); // the second submesh has no material
    renderer->SetSharedMaterials({});
    EXPECT_EQ(Frame().drawCalls, 2); // drawn in magenta rather than not at all
    EXPECT_EQ(Frame().triangles, 2);
}

TEST_F(FrameTest, HooksRunPerCameraThenOverTheScreenInTheirOrder)
{
    Camera* a = MakeCamera("a", 0);
    Camera* b = MakeCamera("b", 1);
    std::vector<std::string> calls;
    int late = rs_->AddOverlayHook(10, [&](RenderContext& ctx) {
        EXPECT_TRUE(ctx.IsOverlayPass());
        calls.push_back("overlay 10");
    });
    rs_->AddOverlayHook(-1, [&](RenderContext& ctx) {
        calls.push_back("overlay -1");
        EXPECT_EQ(ctx.Viewport(), RectInt(0, 0, width_, height_));
        // Pixel space: the top right corner of the screen maps to the top right of clip space.
        Vector4 corner =
            ctx.ViewProjectionMatrix() * Vector4(static_cast<float>(width_), static_cast<float>(height_), 0, 1);
        EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
        EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
        const Color32 white(255, 255, 255, 255);
        std::vector<UIVertex> quad = {{{0, 0, 0}, white, {0, 0}},
                                      {{0, 10, 0}, white, {0, 1}},
                                      {{10, 10, 0}, white, {1, 1}},
                                      {{10, 0, 0}, white, {1, 0}}};
        std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
        ctx.DrawDynamic(quad, indices, {});
    });
    rs_->AddCameraHook(0, [&](Camera& camera, RenderContext& ctx) {
        EXPECT_EQ(ctx.GetCamera(), &camera);
        EXPECT_EQ(Camera::Current(), &camera);
        calls.push_back("camera " + camera.Name() + (&camera == a ? " a" : &camera == b ? " b" : ""));
    });
    const RenderStats& stats = Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"camera a a", "camera b b", "overlay -1", "overlay 10"}));
    EXPECT_EQ(stats.dynamicDraws, 1);
    EXPECT_EQ(Camera::Current(), nullptr);

    // A hook may remove another (or itself) while the frame runs.
    calls.clear();
    rs_->AddCameraHook(-5, [&](Camera&, RenderContext&) { rs_->RemoveHook(late); });
    Frame();
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"camera a a", "camera b b", "overlay -1"}));
}

TEST_F(FrameTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn)
{
    MakeCamera("main", 0);
    LogCapture log;
    bool later = false;
    rs_->AddOverlayHook(0, [](RenderContext&) { throw std::runtime_error("canvas broke"); });
    rs_->AddOverlayHook(1, [&](RenderContext&) { later = true; });
    Frame();
    EXPECT_TRUE(later);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "canvas broke"));
}

TEST_F(FrameTest, RenderOnDemandDrawsOneCameraIntoItsTarget)
{
    Camera* cam = MakeCamera("preview", 0, Color(0, 1, 0, 1));
    cam->SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(8, 8, 16);
    cam->SetTargetTexture(target);
    Frame();
    EXPECT_TRUE(order_.empty());
    cam->Render();
    EXPECT_EQ(order_, std::vector<std::string>{"preview"});
    RenderTexture::SetActive(target.get());
    Texture2D image(8, 8, TextureFormat::RGBA32, false);
    image.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(image.GetPixel(3, 3), Color(0, 1, 0, 1));
}

TEST_F(FrameTest, PostProcessingRunsOnlyWhenAVolumeChangesColours)
{
    Camera* cam = MakeCamera("main", 0);
    GameObject* go = GameObject::Create("Volume");
    auto* volume = go->AddComponent<Volume>();
    EXPECT_EQ(Frame().blits, 0);
    ColorAdjustments* grade = nullptr;
    EXPECT_FALSE(volume->Profile().TryGet(grade));
    volume->Profile().Add().saturation = -100.0f;
    ASSERT_TRUE(volume->Profile().TryGet(grade));
    EXPECT_EQ(Frame().blits, 1);
    grade->active = false;
    EXPECT_EQ(Frame().blits, 0);
    grade->active = true;
    cam->SetRenderPostProcessing(false);
    EXPECT_EQ(Frame().blits, 0);
}

TEST_F(FrameTest, VolumesBlendByPriorityAndWeight)
{
    auto* low = GameObject::Create("Low")->AddComponent<Volume>();
    low->priority = 0;
    low->Profile().Add({true, Color(1, 0, 0, 1), -100.0f});
    auto* high = GameObject::Create("High")->AddComponent<Volume>();
    high->priority = 1;
    high->weight = 0.5f;
    high->Profile().Add({true, Color(0, 0, 1, 1), 50.0f});
    ColorAdjustments result = Volume::EvaluateColorAdjustments();
    EXPECT_TRUE(result.active);
    EXPECT_EQ(result.colorFilter, Color(0.5f, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(result.saturation, -25.0f);
    high->SetEnabled(false);
    EXPECT_FLOAT_EQ(Volume::EvaluateColorAdjustments().saturation, -100.0f);
    low->Profile().colorAdjustments->active = false;
    EXPECT_TRUE(Volume::EvaluateColorAdjustments().IsNeutral());
}

TEST_F(FrameTest, ScreenshotsAreWrittenAfterTheFrameHasBeenDrawn)
{
    MakeCamera("main", 0, Color(1, 0, 0, 1));
    auto file = std::filesystem::temp_directory_path() / ("render_null_shot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    ScreenCapture::CaptureScreenshot(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    Frame();
    ASSERT_TRUE(std::filesystem::exists(file));
    auto shot = Texture2D::FromFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), width_);
    EXPECT_EQ(shot->Height(), height_);
    // The null device draws nothing but the cameras' clears.
    EXPECT_EQ(shot->GetPixel(5, 5), Color(1, 0, 0, 1));
    std::filesystem::remove(file);

    LogCapture log;
    ScreenCapture::CaptureScreenshot("/proc/no/such/folder/shot.png");
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/proc/no/such/folder/shot.png"));
}

TEST_F(FrameTest, CameraCaptureRendersAtTheAskedSizeAndRestoresTheTarget)
{
    Camera* cam = MakeCamera("main", 0, Color(0, 0, 1, 1));
    auto own = std::make_shared<RenderTexture>(4, 4);
    cam->SetTargetTexture(own);
    auto image = ScreenCapture::CaptureCamera(*cam, 27, 48);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 27);
    EXPECT_EQ(image->Height(), 48);
    EXPECT_EQ(image->Format(), TextureFormat::RGB24);
    EXPECT_EQ(image->GetPixel(26, 47), Color(0, 0, 1, 1));
    EXPECT_EQ(cam->TargetTexture(), own);
    LogCapture log;
    EXPECT_FALSE(ScreenCapture::CaptureCamera(*cam, 0, 10));
}

TEST_F(FrameTest, ParticleSystemsDrawAsOneBatchEach)
{
    MakeCamera("main", 0);
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Emit(25);
    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.dynamicDraws, 1);
    EXPECT_EQ(stats.triangles, 50);
}

TEST_F(FrameTest, PrimitiveMeshesResolveAsAssets)
{
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Cube"), Primitives::Get(PrimitiveType::Cube));
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Quad"), Primitives::Get(PrimitiveType::Quad));
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/Teapot"));
}

TEST_F(FrameTest, ScenesNameRenderComponentsAndTheirFields)
{
    auto root = std::filesystem::temp_directory_path() / ("render_scene_assets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Materials");
    std::filesystem::copy(rendertest::SourceAssets() + "/Shaders", root / "Shaders",
                          std::filesystem::copy_options::recursive);
    std::ofstream(root / "Scenes/BuildList.json") << R"({"scenes": ["Scenes/T"]})";
    std::ofstream(root / "Materials/Gold.mat.json") << R"({"shader": "Lit", "colors": {"_Color": "#FFD23F"}})";
    std::ofstream(root / "Scenes/T.scene.json") << R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 1, -5]},
       "components": [{"type": "engine.Camera", "fields": {"fieldOfView": 40, "backgroundColor": "#141B2D",
                        "clearFlags": "Depth", "cullingMask": 5, "rect": [0, 0.25, 1, 0.5],
                        "cameraStack": [{"ref": "Overlay", "component": "engine.Camera"}]}}]},
      {"name": "Overlay", "components": [{"type": "engine.Camera", "fields": {"renderType": "Overlay"}}]},
      {"name": "Coin", "components": [
        {"type": "engine.MeshFilter", "fields": {"mesh": {"asset": "Meshes/Cylinder"}}},
        {"type": "engine.MeshRenderer", "fields": {"materials": [{"asset": "Materials/Gold"}], "sortingOrder": 3}}]},
      {"name": "Sun", "components": [{"type": "engine.Light", "fields": {"color": "#FFEEDD", "intensity": 0.8}}]},
      {"name": "Settings", "components": [{"type": "engine.RenderSettings", "fields": {"ambientLight": [0.1, 0.2, 0.3]}}]}
    ]})";
    LogCapture log;
    SetupResources(*runtime_, root);
    ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/T"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    Camera* cam = Camera::Main();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 40.0f);
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::Depth);
    EXPECT_EQ(cam->CullingMask(), 5);
    EXPECT_EQ(cam->GetRect(), Rect(0, 0.25f, 1, 0.5f));
    ASSERT_EQ(cam->CameraStack().size(), 1u);
    EXPECT_EQ(cam->CameraStack()[0]->RenderType(), CameraRenderType::Overlay);
    auto* coin = GameObject::Find("Coin")->GetComponent<MeshRenderer>();
    EXPECT_EQ(coin->RenderMesh(), Primitives::Get(PrimitiveType::Cylinder).get());
    EXPECT_EQ(coin->SharedMaterial()->MainColor(), Color(1, 210 / 255.0f, 63 / 255.0f, 1));
    EXPECT_EQ(coin->SortingOrder(), 3);
    EXPECT_EQ(RenderSettings::AmbientLight(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_NEAR(Light::MainDirectional()->Intensity(), 0.8f, 1e-6f);
    std::filesystem::remove_all(root);
}
