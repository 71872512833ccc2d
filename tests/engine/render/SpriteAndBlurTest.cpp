// Sprites drawn as quads, the blurred picture of a camera, and what the devices say they are.

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;
using rendertest::Near;

namespace {

// An orthographic camera 2 units high looking down +z from z = -5.
Camera* OrthoCamera(GameObject*& go, const Color& background = Color::black)
{
    go = GameObject::Create("Camera");
    go->GetTransform()->SetPosition({0, 0, -5});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1.0f);
    cam->SetBackgroundColor(background);
    return cam;
}

std::shared_ptr<Sprite> SolidSprite(const Color& c, int size, float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f})
{
    auto texture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, false);
    std::vector<Color> pixels(static_cast<size_t>(size * size), c);
    texture->SetPixels(pixels);
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), pivot,
                          pixelsPerUnit);
}

class GlSprites : public rendertest::GlRenderTest
{
protected:
    void Frame() { runtime_->Step(1.0f / 30.0f); }
    Color32 At(const Camera& cam, const Vector3& world)
    {
        Vector3 s = cam.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

class NullSprites : public rendertest::NullRenderTest
{};

} // namespace

TEST_F(GlSprites, ASpriteIsAQuadOfItsPixelsPerUnitAroundItsPivotTintedByItsColour)
{
    GameObject* camGo = nullptr;
    Camera* cam = OrthoCamera(camGo);
    GameObject* go = GameObject::Create("Coin");
    auto* sr = go->AddComponent<SpriteRenderer>();
    // 8 pixels at 16 per unit: half a unit wide, its pivot at the bottom left corner.
    sr->SetSprite(SolidSprite(Color::white, 8, 16.0f, {0.0f, 0.0f}));
    sr->SetColor(Color(1, 0, 0, 1));
    Frame();
    EXPECT_TRUE(Near(At(*cam, {0.25f, 0.25f, 0}), Color32(255, 0, 0, 255), 2)) << At(*cam, {0.25f, 0.25f, 0});
    EXPECT_TRUE(Near(At(*cam, {-0.25f, 0.25f, 0}), Color32(0, 0, 0, 255), 2));
    EXPECT_TRUE(Near(At(*cam, {0.25f, 0.6f, 0}), Color32(0, 0, 0, 255), 2));
    const Bounds b = sr->GetBounds();
    EXPECT_NEAR(b.center.x, 0.25f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 0.5f, 1e-5f);

    // Without a sprite nothing is drawn.
    sr->SetSprite(nullptr);
    Frame();
    EXPECT_TRUE(Near(At(*cam, {0.25f, 0.25f, 0}), Color32(0, 0, 0, 255), 2));
}

TEST_F(GlSprites, TheBlurredPictureIsTheCameraAtReducedSizeWithSoftenedEdges)
{
    GameObject* camGo = nullptr;
    Camera* cam = OrthoCamera(camGo);
    cam->SetEnabled(false); // it draws only when the effect asks
    auto* blur = camGo->AddComponent<CameraBlur>();
    blur->SetDownsample(2);
    // A white block over the left half of the view.
    GameObject* block = CreatePrimitive(PrimitiveType::Quad);
    block->GetTransform()->SetPosition({-1.0f, 0, 0});
    block->GetTransform()->SetLocalScale({2.0f, 4.0f, 1});
    auto white = std::make_shared<Material>(Shader::Find("Unlit"));
    block->GetComponent<MeshRenderer>()->SetSharedMaterial(white);
    Frame();

    std::shared_ptr<RenderTexture> picture = blur->FinalTexture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), width_ / 2);
    EXPECT_EQ(picture->Height(), height_ / 2);
    EXPECT_EQ(blur->FinalTexture(), picture) << "kept until cleared";

    std::vector<Color32> row;
    ASSERT_TRUE(rs_->Device().ReadPixels(picture.get(), RectInt(0, height_ / 4, width_ / 2, 1), row));
    const int mid = width_ / 4;
    EXPECT_GT(row[0].r, 240);
    EXPECT_LT(row[static_cast<size_t>(width_ / 2 - 1)].r, 15);
    // Around the edge the picture fades instead of stepping from white to black.
    int between = 0;
    for (int x = mid - 4; x < mid + 4; ++x) {
        if (row[static_cast<size_t>(x)].r > 30 && row[static_cast<size_t>(x)].r < 225) {
            ++between;
        }
    }
    EXPECT_GE(between, 4);

    blur->ClearFinalTexture();
    EXPECT_FALSE(blur->CurrentFinalTexture());
    EXPECT_TRUE(blur->FinalTexture());
}

TEST_F(GlSprites, TheGlDeviceSaysWhatItIs)
{
    const GraphicsDeviceInfo info = rs_->Device().Info();
    EXPECT_EQ(info.type, "OpenGLCore");
    EXPECT_FALSE(info.name.empty());
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_EQ(info.version.rfind("OpenGL ", 0), 0u) << info.version;
    EXPECT_GE(info.supportedRenderTargetCount, 1);
}

TEST_F(NullSprites, TheNullDeviceNamesItselfAndMakesNoBlurredPicture)
{
    const GraphicsDeviceInfo info = rs_->Device().Info();
    EXPECT_EQ(info.name, "Null Device");
    EXPECT_EQ(info.type, "Null");

    GameObject* camGo = nullptr;
    OrthoCamera(camGo);
    auto* blur = camGo->AddComponent<CameraBlur>();
    runtime_->Step(1.0f / 30.0f);
    EXPECT_FALSE(blur->FinalTexture());
    EXPECT_FALSE(blur->Refresh());
}
