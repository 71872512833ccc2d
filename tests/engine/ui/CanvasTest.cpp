// Canvases: the scaler at phone and tablet sizes, anchors and pivots under it, the safe area, camera canvases,
// sorting order of root and nested canvases.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <array>

using namespace engine;
using uitest::GlUiTest;
using uitest::UiTest;

namespace {

// The screen-pixel box of a rectangle of an overlay canvas (world space is pixels there).
Rect PixelBox(const RectTransform* rt)
{
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

void ExpectBox(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

} // namespace

TEST_F(UiTest, ScalerPlacesAnchorsAndPivotsOnPhoneAndTabletScreens)
{
    struct Case
    {
        int width, height;
        float match;
        float scale;        // expected scale factor
        Vector2 canvasSize; // expected canvas size in units
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},
        {1080, 2340, 0.0f, 1.0f, {1080, 2340}},              // a taller phone gains height
        {1536, 2048, 1.0f, 2048.0f / 1920.0f, {1440, 1920}}, // a tablet follows its height
        {1536, 2048, 0.0f, 1536.0f / 1080.0f, {1080, 1440}}, // or its width
        {540, 960, 0.5f, 0.5f, {1080, 1920}},                // the same aspect at half size
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        Resize(c.width, c.height);
        Canvas* canvas = MakeCanvas(c.match);
        Transform* root = canvas->GetTransform();
        // Top right, pivot at its own top right, inset by (20, 30).
        RectTransform* corner = MakeRect("Corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        // Stretched along the bottom with side insets of 40 and a height of 120.
        RectTransform* bar = MakeRect("Bar", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {-80, 120});
        // Centred with its pivot at its bottom left.
        RectTransform* centre = MakeRect("Centre", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {50, 50});
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << what;
        const Rect size = canvas->GetRectTransform()->GetRect();
        EXPECT_NEAR(size.width, c.canvasSize.x, 0.05f) << what;
        EXPECT_NEAR(size.height, c.canvasSize.y, 0.05f) << what;
        const float s = c.scale;
        const float W = static_cast<float>(c.width);
        const float H = static_cast<float>(c.height);
        ExpectBox(PixelBox(corner), Rect(W - 20 * s - 200 * s, H - 30 * s - 100 * s, 200 * s, 100 * s),
                  what + " corner");
        ExpectBox(PixelBox(bar), Rect(40 * s, 16 * s, W - 80 * s, 120 * s), what + " bar");
        ExpectBox(PixelBox(centre), Rect(W / 2 + 10 * s, H / 2 + 10 * s, 50 * s, 50 * s), what + " centre");
        Object::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(UiTest, SafeAreaIsGivenInCanvasUnits)
{
    Resize(1080, 2340);
    Screen::SetSafeArea(Rect(0, 90, 1080, 2160)); // notch at the top, home bar at the bottom
    Canvas* canvas = MakeCanvas(0.0f);
    Frame();
    const Rect safe = canvas->SafeArea();
    EXPECT_FLOAT_EQ(safe.y, 90.0f);
    EXPECT_FLOAT_EQ(safe.height, 2160.0f);
    Resize(540, 1170); // the same phone at half the pixels: units stay, the safe area scales with them
    Screen::SetSafeArea(Rect(0, 45, 540, 1080));
    Frame();
    EXPECT_NEAR(canvas->SafeArea().y, 90.0f, 1e-3f);
    EXPECT_NEAR(canvas->SafeArea().height, 2160.0f, 1e-3f);
}

TEST_F(UiTest, CameraCanvasCoversTheCameraViewAtItsPlaneDistance)
{
    Resize(1080, 1920);
    GameObject* camGo = GameObject::Create("UI Camera");
    camGo->GetTransform()->SetPosition({3, 2, -5});
    camGo->GetTransform()->SetEulerAngles({0, 30, 0});
    auto* camera = camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas(0.0f);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10.0f);
    RectTransform* corner = MakeRect("Corner", canvas->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    Frame();
    std::array<Vector3, 4> c;
    corner->GetWorldCorners(c);
    const Vector3 topRight = camera->WorldToScreenPoint(c[2]);
    const Vector3 bottomLeft = camera->WorldToScreenPoint(c[0]);
    EXPECT_NEAR(topRight.x, 1060.0f, 0.05f);
    EXPECT_NEAR(topRight.y, 1890.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.x, 860.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 1790.0f, 0.05f);
    EXPECT_NEAR(topRight.z, 10.0f, 1e-3f);
    // Hit tests go through the same camera.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(corner, {950, 1840}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(corner, {850, 1840}, camera));
}

TEST_F(UiTest, NestedCanvasesReportTheSortingOrderTheyDrawAt)
{
    Canvas* root = MakeCanvas();
    root->SetSortingOrder(3);
    GameObject* plainGo = GameObject::CreateWithRectTransform("Plain", root->GetTransform());
    Canvas* plain = plainGo->AddComponent<Canvas>();
    plain->SetSortingOrder(99); // ignored: it draws with its root
    GameObject* ownGo = GameObject::CreateWithRectTransform("Own", plainGo->GetTransform());
    Canvas* own = ownGo->AddComponent<Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(51);
    EXPECT_TRUE(root->IsRootCanvas());
    EXPECT_FALSE(plain->IsRootCanvas());
    EXPECT_EQ(plain->EffectiveSortingOrder(), 3);
    EXPECT_EQ(own->EffectiveSortingOrder(), 51);
    EXPECT_EQ(own->RootCanvas(), root);
    EXPECT_EQ(plain->DrawingCanvas(), root);
    EXPECT_EQ(own->DrawingCanvas(), own);
    // The graphic below the nested canvas with its own sorting is in that canvas's list, not the root's.
    auto* a = MakeRect("A", plainGo->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                  ->GetGameObject()
                  ->AddComponent<Image>();
    auto* b = MakeRect("B", ownGo->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                  ->GetGameObject()
                  ->AddComponent<Image>();
    Frame();
    EXPECT_EQ(root->GraphicsInDrawOrder(), std::vector<Graphic*>{a});
    EXPECT_EQ(own->GraphicsInDrawOrder(), std::vector<Graphic*>{b});
    // Without its own sorting it joins the root's list, in hierarchy order (Own came before A under Plain).
    own->SetOverrideSorting(false);
    Frame();
    EXPECT_EQ(root->GraphicsInDrawOrder(), (std::vector<Graphic*>{b, a}));
    // The canvases above follow later changes: a canvas switched off, a canvas moved out and back, one put above.
    root->SetEnabled(false);
    EXPECT_TRUE(plain->IsRootCanvas());
    EXPECT_EQ(own->RootCanvas(), plain);
    root->SetEnabled(true);
    EXPECT_EQ(own->RootCanvas(), root);
    plainGo->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(plain->IsRootCanvas());
    EXPECT_EQ(plain->DrawingCanvas(), plain);
    EXPECT_EQ(own->DrawingCanvas(), plain);
    plainGo->GetTransform()->SetParent(root->GetTransform());
    EXPECT_EQ(own->DrawingCanvas(), root);
    GameObject* topGo = GameObject::CreateWithRectTransform("Top");
    Canvas* top = topGo->AddComponent<Canvas>();
    root->GetTransform()->SetParent(topGo->GetTransform());
    EXPECT_FALSE(root->IsRootCanvas());
    EXPECT_EQ(own->RootCanvas(), top);
    Object::DestroyImmediate(top);
    EXPECT_TRUE(root->IsRootCanvas());
    EXPECT_EQ(plain->DrawingCanvas(), root);
}

namespace {

Image* FullScreen(Transform* parent, const char* name, const Color& color)
{
    RectTransform* rt = uitest::MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

} // namespace

TEST_F(GlUiTest, CanvasesDrawBySortingOrderAndNestedOnesWithTheirOwn)
{
    Resize(120, 200);
    Canvas* low = MakeCanvas(0.0f, "Low");
    Canvas* high = MakeCanvas(0.0f, "High");
    low->SetSortingOrder(1);
    high->SetSortingOrder(5);
    FullScreen(low->GetTransform(), "Green", Color(0, 1, 0, 1));
    FullScreen(high->GetTransform(), "Red", Color(1, 0, 0, 1));
    // Under the low canvas, a left half that sorts on its own above the high canvas...
    RectTransform* leftHalf = MakeRect("Left", low->GetTransform(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Canvas* lifted = leftHalf->GetGameObject()->AddComponent<Canvas>();
    lifted->SetOverrideSorting(true);
    lifted->SetSortingOrder(10);
    FullScreen(leftHalf, "Blue", Color(0, 0, 1, 1));
    // ...and a top strip with a high order but no override: it stays with its root, under the red canvas.
    RectTransform* top = MakeRect("Top", low->GetTransform(), {0, 0.8f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    top->GetGameObject()->AddComponent<Canvas>()->SetSortingOrder(100);
    FullScreen(top, "Yellow", Color(1, 1, 0, 1));
    Frame();
    EXPECT_TRUE(uitest::Near(Pixel(30, 100), Color32(0, 0, 255, 255), 2)); // lifted above everything
    EXPECT_TRUE(uitest::Near(Pixel(90, 100), Color32(255, 0, 0, 255), 2)); // the high canvas over the low one
    EXPECT_TRUE(uitest::Near(Pixel(90, 190), Color32(255, 0, 0, 255), 2)); // the strip stays under it
    // Changing orders at run time re-sorts.
    low->SetSortingOrder(7);
    Frame();
    EXPECT_TRUE(uitest::Near(Pixel(90, 100), Color32(0, 255, 0, 255), 2));
    EXPECT_TRUE(uitest::Near(Pixel(90, 190), Color32(255, 255, 0, 255), 2));
    EXPECT_TRUE(uitest::Near(Pixel(30, 100), Color32(0, 0, 255, 255), 2));
}

TEST_F(GlUiTest, CameraAndWorldCanvasesDrawThroughTheirCamera)
{
    Resize(100, 160);
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::black);
    Canvas* ui = MakeCanvas();
    ui->SetRenderMode(RenderMode::ScreenSpaceCamera);
    ui->SetWorldCamera(camera);
    ui->SetPlaneDistance(50.0f);
    // The lower half of the screen, red.
    auto* lower = MakeRect("Lower", ui->GetTransform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->GetGameObject()
                      ->AddComponent<Image>();
    lower->SetColor(Color(1, 0, 0, 1));
    // A world board nearer than the camera canvas, over the middle: it hides the red where they meet.
    GameObject* boardGo = GameObject::CreateWithRectTransform("Board");
    boardGo->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    boardGo->GetRectTransform()->SetSizeDelta({1, 1});
    boardGo->GetRectTransform()->SetPosition({0, 0, 3});
    FullScreen(boardGo->GetTransform(), "Blue", Color(0, 0, 1, 1));
    Frame();
    EXPECT_TRUE(uitest::Near(Pixel(50, 20), Color32(255, 0, 0, 255), 2));
    EXPECT_TRUE(uitest::Near(Pixel(50, 150), Color32(0, 0, 0, 255), 2));
    EXPECT_TRUE(uitest::Near(Pixel(50, 80), Color32(0, 0, 255, 255), 2));
}

TEST_F(GlUiTest, RawImagesShowWhatACameraRendersIntoATexture)
{
    Resize(100, 100);
    GameObject* mainGo = GameObject::Create("Main");
    mainGo->AddComponent<Camera>()->SetBackgroundColor(Color::black);
    GameObject* rtGo = GameObject::Create("Preview Camera");
    auto* preview = rtGo->AddComponent<Camera>();
    preview->SetBackgroundColor(Color(0, 1, 0, 1));
    auto target = std::make_shared<RenderTexture>(32, 32, 16);
    preview->SetTargetTexture(target);
    Canvas* canvas = MakeCanvas();
    auto* raw = MakeRect("Preview", canvas->GetTransform(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->GetGameObject()
                    ->AddComponent<RawImage>();
    raw->SetTexture(target);
    Frame();
    EXPECT_TRUE(uitest::Near(Pixel(25, 50), Color32(0, 255, 0, 255), 2));
    EXPECT_TRUE(uitest::Near(Pixel(75, 50), Color32(0, 0, 0, 255), 2));
}
