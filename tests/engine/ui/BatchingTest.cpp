// What a canvas sends to the renderer: few draws for lists of alike cells, hierarchy order kept where graphics
// overlap, masks through the stencil, clipping through scissors, group alpha, and the draws skipped.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace engine;
using uitest::RecordingUiTest;

namespace {

class BatchingTest : public RecordingUiTest
{
protected:
    void SetUp() override
    {
        RecordingUiTest::SetUp();
        canvas_ = MakeCanvas();
        canvas_->GetComponent<CanvasScaler>()->SetUiScaleMode(ScaleMode::ConstantPixelSize);
        red_ = Solid(Color(1, 0, 0, 1));
        blue_ = Solid(Color(0, 0, 1, 1));
    }
    static std::shared_ptr<Sprite> Solid(const Color& c)
    {
        auto t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
        for (int i = 0; i < 16; ++i) {
            t->SetPixel(i % 4, i / 4, c);
        }
        return Sprite::Create(t, Rect(0, 0, 4, 4));
    }
    Image* Quad(Transform* parent, const std::shared_ptr<Sprite>& sprite, Vector2 position, Vector2 size)
    {
        RectTransform* rt = MakeRect("Quad", parent, {0, 0}, {0, 0}, {0, 0}, position, size);
        auto* image = rt->GetGameObject()->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }
    std::vector<uitest::RecordingDevice::Draw>& Draws() { return recorder_->draws; }
    Canvas* canvas_ = nullptr;
    std::shared_ptr<Sprite> red_;
    std::shared_ptr<Sprite> blue_;
};

} // namespace

TEST_F(BatchingTest, AListOfAlikeCellsDrawsInThreeCalls)
{
    auto font = LoadFont();
    RectTransform* grid = MakeRect("Grid", canvas_->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({200, 150});
    g->SetSpacing({10, 10});
    for (int i = 0; i < 40; ++i) {
        RectTransform* cell = MakeRect("Cell", grid, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        cell->GetGameObject()->AddComponent<Image>()->SetSprite(red_);
        Quad(cell, blue_, {10, 10}, {60, 60});
        RectTransform* label = MakeRect("Label", cell, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* text = label->GetGameObject()->AddComponent<TmpText>();
        text->SetFont(font);
        text->SetText("Cell " + std::to_string(i));
        text->SetAlignment(TextAlignmentOptions::BottomRight);
    }
    Frame();
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].texture, red_->GetTexture().get());
    EXPECT_EQ(Draws()[1].texture, blue_->GetTexture().get());
    EXPECT_EQ(Draws()[2].texture, font->AtlasTexture().get());
    EXPECT_EQ(Draws()[0].vertices.size(), 40u * 4u);
    EXPECT_EQ(canvas_->LastDrawCalls(), 3);
    EXPECT_EQ(UiSystem::Current()->LastDrawCalls(), 3);
    // A steady frame sends the same batches again.
    Frame();
    EXPECT_EQ(Draws().size(), 3u);
}

TEST_F(BatchingTest, OverlappingGraphicsKeepTheirOrderAcrossTextures)
{
    // red, then blue over it, then red over the blue: the second red cannot join the first.
    Quad(canvas_->GetTransform(), red_, {0, 0}, {100, 100});
    Quad(canvas_->GetTransform(), blue_, {50, 50}, {100, 100});
    Quad(canvas_->GetTransform(), red_, {120, 120}, {100, 100});
    // A red far away joins the first red batch: nothing lies between them.
    Quad(canvas_->GetTransform(), red_, {500, 500}, {50, 50});
    Frame();
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].texture, red_->GetTexture().get());
    EXPECT_EQ(Draws()[0].vertices.size(), 8u);
    EXPECT_EQ(Draws()[1].texture, blue_->GetTexture().get());
    EXPECT_EQ(Draws()[2].texture, red_->GetTexture().get());
    EXPECT_EQ(Draws()[2].vertices[0].position.x, Draws()[0].vertices[0].position.x + 120.0f); // canvas space
}

TEST_F(BatchingTest, MasksWriteTheStencilAroundTheirChildren)
{
    Image* maskImage = Quad(canvas_->GetTransform(), red_, {0, 0}, {200, 200});
    auto* mask = maskImage->GetGameObject()->AddComponent<Mask>();
    mask->SetShowMaskGraphic(false);
    Quad(maskImage->GetTransform(), blue_, {50, 50}, {300, 300});
    Frame();
    ASSERT_EQ(Draws().size(), 3u);
    // Push: the mask's shape sets stencil bit 0 without colour.
    EXPECT_EQ(Draws()[0].colorMask, ColorWriteMask::None);
    EXPECT_TRUE(Draws()[0].stencil.enabled);
    EXPECT_EQ(Draws()[0].stencil.pass, StencilOp::Replace);
    EXPECT_EQ(Draws()[0].stencil.writeMask, 1);
    // The child draws where the bit is set.
    EXPECT_EQ(Draws()[1].texture, blue_->GetTexture().get());
    EXPECT_EQ(Draws()[1].stencil.compare, CompareFunction::Equal);
    EXPECT_EQ(Draws()[1].stencil.reference, 1);
    EXPECT_EQ(Draws()[1].stencil.writeMask, 0);
    // Pop: the bit is cleared again.
    EXPECT_EQ(Draws()[2].colorMask, ColorWriteMask::None);
    EXPECT_EQ(Draws()[2].stencil.reference, 0);
    // A disabled mask changes nothing.
    mask->SetEnabled(false);
    Frame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_FALSE(Draws()[1].stencil.enabled);
}

TEST_F(BatchingTest, RectMaskClipsWithAScissorAndSkipsWhatLiesOutside)
{
    Resize(1000, 1000);
    RectTransform* clip = MakeRect("Clip", canvas_->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    clip->GetGameObject()->AddComponent<RectMask2D>();
    Quad(clip, blue_, {150, 150}, {100, 100}); // half inside
    Quad(clip, blue_, {500, 0}, {100, 100});   // outside
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].vertices.size(), 4u);
    ASSERT_TRUE(Draws()[0].scissor.has_value());
    EXPECT_EQ(*Draws()[0].scissor, RectInt(100, 100, 200, 200));
}

TEST_F(BatchingTest, GroupAlphaFadesAndHidesWhatIsBelowIt)
{
    Image* parent = Quad(canvas_->GetTransform(), red_, {0, 0}, {100, 100});
    Image* child = Quad(parent->GetTransform(), blue_, {10, 10}, {10, 10});
    child->SetColor(Color(1, 1, 1, 0.5f));
    auto* group = parent->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Frame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].vertices[0].color.a, 128);
    EXPECT_EQ(Draws()[1].vertices[0].color.a, 64);
    EXPECT_NEAR(CanvasGroup::GroupAlpha(child->GetGameObject()), 0.5f, 1e-6f);
    group->SetAlpha(0.0f);
    Frame();
    EXPECT_TRUE(Draws().empty());
    // Graphics hidden by their group still take part in hit tests' order.
    EXPECT_EQ(canvas_->GraphicsInDrawOrder().size(), 2u);
}

TEST_F(BatchingTest, CanvasesInNoModeThatDrawsReachNoPass)
{
    canvas_->SetRenderMode(RenderMode::WorldSpace);
    Quad(canvas_->GetTransform(), red_, {0, 0}, {100, 100});
    Frame(); // no camera sees it
    EXPECT_TRUE(Draws().empty());
}

TEST_F(BatchingTest, CameraCanvasesDrawInTheirCameraAndWorldCanvasesInCamerasThatSeeTheirLayer)
{
    Object::DestroyImmediate(canvas_->GetGameObject());
    GameObject* aGo = GameObject::Create("A");
    auto* a = aGo->AddComponent<Camera>();
    a->SetDepth(0);
    GameObject* bGo = GameObject::Create("B");
    auto* b = bGo->AddComponent<Camera>();
    b->SetDepth(1);
    b->SetClearFlags(CameraClearFlags::Depth);
    // A camera canvas of camera A with a red quad.
    Canvas* ui = MakeCanvas(0.0f, "CameraCanvas");
    ui->SetRenderMode(RenderMode::ScreenSpaceCamera);
    ui->SetWorldCamera(a);
    Quad(ui->GetTransform(), red_, {0, 0}, {100, 100});
    // A world canvas on layer 5 with a blue quad, in front of both cameras.
    GameObject* worldGo = GameObject::CreateWithRectTransform("World");
    worldGo->SetLayer(5);
    worldGo->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    worldGo->GetRectTransform()->SetPosition({0, 0, 5});
    worldGo->GetRectTransform()->SetSizeDelta({0, 0}); // the quad on the canvas's centre, in view
    Quad(worldGo->GetTransform(), blue_, {0, 0}, {1, 1})->GetGameObject()->SetLayer(5);
    Frame();
    std::vector<const Texture*> drawn;
    for (const auto& d : Draws()) {
        drawn.push_back(d.texture);
    }
    // Camera A: its canvas and the world canvas; camera B: the world canvas only.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), red_->GetTexture().get()), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), blue_->GetTexture().get()), 2);
    b->SetCullingMask(~(1 << 5));
    Frame();
    drawn.clear();
    for (const auto& d : Draws()) {
        drawn.push_back(d.texture);
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), blue_->GetTexture().get()), 1);
    // Without its camera a camera canvas draws as an overlay.
    ui->SetWorldCamera(nullptr);
    a->SetCullingMask(0);
    Frame();
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].texture, red_->GetTexture().get());
}

// The walk keeps what it found on each object from frame to frame: every change after steady frames must still
// reach the draws. A holder under the canvas (over both quads) with red below blue, and a plain object above the
// canvas.
TEST_F(BatchingTest, ChangesAfterSteadyFramesReachTheDraws)
{
    struct Scene
    {
        GameObject* above;
        Canvas* canvas;
        GameObject* holder;
        Image* red;
        Image* blue;
    };
    struct Case
    {
        const char* what;
        std::function<void(Scene&)> change;
        std::string drawn; // r and b, in drawing order
        uint8_t alpha = 255;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Scene&) {}, "rb"},
        {"sibling order", [](Scene& s) { s.blue->GetTransform()->SetAsFirstSibling(); }, "br"},
        {"a graphic destroyed later", [](Scene& s) { Object::Destroy(s.blue); }, "r"},
        {"a graphic destroyed now", [](Scene& s) { Object::DestroyImmediate(s.blue); }, "r"},
        {"a graphic added to the holder", [this](Scene& s) { s.holder->AddComponent<Image>()->SetSprite(blue_); },
         "brb"},
        {"the holder switched off", [](Scene& s) { s.holder->SetActive(false); }, ""},
        {"a graphic switched off", [](Scene& s) { s.red->SetEnabled(false); }, "b"},
        {"a canvas group above the canvas", [](Scene& s) { s.above->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
         "rb", 128},
        {"a canvas group on the holder", [](Scene& s) { s.holder->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }, "rb",
         128},
        {"a nested canvas sorting below",
         [](Scene& s) {
             auto* own = s.blue->GetGameObject()->AddComponent<Canvas>();
             own->SetOverrideSorting(true);
             own->SetSortingOrder(-1);
         },
         "br"},
        {"the graphic moved to another object",
         [](Scene& s) { s.red->GetTransform()->SetParent(s.above->GetTransform()); }, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.above = GameObject::CreateWithRectTransform("Above");
        s.canvas = MakeCanvas(0.0f, "Walked");
        s.canvas->GetTransform()->SetParent(s.above->GetTransform(), false);
        s.canvas->GetComponent<CanvasScaler>()->SetUiScaleMode(ScaleMode::ConstantPixelSize);
        s.holder =
            MakeRect("Holder", s.canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetGameObject();
        s.red = Quad(s.holder->GetTransform(), red_, {0, 0}, {100, 100});
        s.blue = Quad(s.holder->GetTransform(), blue_, {50, 50}, {100, 100});
        Frame();
        Frame();
        c.change(s);
        Frame();
        std::string drawn;
        for (const auto& d : Draws()) {
            drawn += d.texture == red_->GetTexture().get() ? 'r' : d.texture == blue_->GetTexture().get() ? 'b' : '?';
            EXPECT_EQ(d.vertices[0].color.a, c.alpha);
        }
        EXPECT_EQ(drawn, c.drawn);
        Object::DestroyImmediate(s.above);
        Frame();
        EXPECT_TRUE(Draws().empty());
    }
}

namespace {

// A camera at the origin looking along +z (1080 x 1920) and a world canvas 5 m in front of it, a metre a canvas
// unit, with a 2 x 2 quad on its centre.
class WorldCanvasTest : public BatchingTest
{
protected:
    void SetUp() override
    {
        BatchingTest::SetUp();
        Object::DestroyImmediate(canvas_->GetGameObject());
        GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject* go = GameObject::CreateWithRectTransform("World");
        world_ = go->AddComponent<Canvas>();
        world_->SetRenderMode(RenderMode::WorldSpace);
        go->GetRectTransform()->SetSizeDelta({0, 0});
        go->GetRectTransform()->SetPosition({0, 0, 5});
        quad_ = Quad(go->GetTransform(), red_, {-1, -1}, {2, 2});
    }
    Canvas* world_ = nullptr;
    Image* quad_ = nullptr;
};

} // namespace

TEST_F(WorldCanvasTest, ACanvasMovingAsAWholeKeepsItsMeshAndWhatMovesInsideItMovesOnScreen)
{
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<UIVertex> still = Draws()[0].vertices;
    // Moving and turning the canvas moves the draw, not the mesh in the canvas's space.
    Transform* t = world_->GetTransform();
    for (int i = 1; i <= 3; ++i) {
        t->SetPosition({0.37f * static_cast<float>(i), 0.11f, 5.0f + 0.29f * static_cast<float>(i)});
        t->SetRotation(Quaternion::Euler(0, 7.0f * static_cast<float>(i), 3.0f));
        t->SetLocalScale(Vector3::one * (1.0f + 0.1f * static_cast<float>(i)));
        Frame();
        ASSERT_EQ(Draws().size(), 1u);
        ASSERT_EQ(Draws()[0].vertices.size(), still.size());
        for (size_t v = 0; v < still.size(); ++v) {
            EXPECT_EQ(Draws()[0].vertices[v].position.x, still[v].position.x) << "vertex " << v << " frame " << i;
            EXPECT_EQ(Draws()[0].vertices[v].position.y, still[v].position.y) << "vertex " << v << " frame " << i;
        }
        EXPECT_NEAR(Draws()[0].matrix.GetColumn(3).x, 0.37f * static_cast<float>(i), 1e-5f);
    }
    // What moves inside a moving canvas moves in its space, and a colour change shows.
    t->SetPosition({0.5f, 0.0f, 6.0f});
    quad_->GetRectTransform()->SetAnchoredPosition({-0.5f, -1.0f});
    quad_->SetColor(Color(1, 1, 1, 0.5f));
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Draws()[0].vertices[0].position.x, still[0].position.x + 0.5f, 1e-5f);
    EXPECT_EQ(Draws()[0].vertices[0].color.a, 128);
    // Standing still again, then moving the quad alone.
    Frame();
    quad_->GetRectTransform()->SetAnchoredPosition({-1.0f, -1.0f});
    Frame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Draws()[0].vertices[0].position.x, still[0].position.x, 1e-5f);
}

TEST_F(WorldCanvasTest, ACanvasOutOfTheCamerasViewSendsNothing)
{
    struct Case
    {
        const char* where;
        Vector3 canvas;
        Vector2 quad; // the quad's place in the canvas
        size_t draws;
    };
    const Case cases[] = {
        {"in front", {0, 0, 5}, {-1, -1}, 1},
        {"behind", {0, 0, -5}, {-1, -1}, 0},
        {"far to the right", {40, 0, 5}, {-1, -1}, 0},
        {"half over the left edge", {-2.0f, 0, 5}, {-1, -1}, 1},
        {"above, its quad hanging into view", {0, 30, 5}, {-1, -31}, 1},
        {"beyond the far plane", {0, 0, 2000}, {-1, -1}, 0},
        {"back in front", {0, 0, 5}, {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        world_->GetTransform()->SetPosition(c.canvas);
        quad_->GetRectTransform()->SetAnchoredPosition(c.quad);
        Frame();
        EXPECT_EQ(Draws().size(), c.draws);
        EXPECT_EQ(world_->LastDrawCalls(), static_cast<int>(c.draws));
        // Hit tests still see the graphic wherever the canvas is.
        EXPECT_EQ(world_->GraphicsInDrawOrder(), std::vector<Graphic*>{quad_});
    }
}
