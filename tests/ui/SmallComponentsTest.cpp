// The small screen components: camera letterboxing, list sizing, the counted blocker, the two frame animations,
// letter spacing, toggled object sets and the 2D effect helper.

#include "tests/ui/UiTestSupport.h"

#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/components/AutoSize.h"
#include "ui/components/AutoStickToTop.h"
#include "ui/components/CameraAdapter.h"
#include "ui/components/LoadingBlocker.h"
#include "ui/components/MyTextSpacing.h"
#include "ui/components/UGUISpriteAnimation.h"
#include "ui/components/UGUIToggleObjects.h"
#include "ui/components/mallow/UGUISpriteAnimation.h"
#include "ui/effects/AssetHelper.h"
#include "ui/widgets/MyText.h"

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class SmallComponentsTest : public uitest::UiTest
{
protected:
    std::vector<std::shared_ptr<engine::Sprite>> Frames(int n)
    {
        auto texture = std::make_shared<engine::Texture2D>(8 * n, 8);
        std::vector<std::shared_ptr<engine::Sprite>> frames;
        for (int i = 0; i < n; ++i) {
            frames.push_back(engine::Sprite::Create(texture, engine::Rect(8.0f * i, 0, 8, 8)));
        }
        return frames;
    }
    static int Shown(const engine::Image* image, const std::vector<std::shared_ptr<engine::Sprite>>& frames)
    {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (image->GetSprite() == frames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(SmallComponentsTest, CameraKeepsItsAspectWithBarsAndGetsItsViewBack)
{
    struct Case
    {
        float aspect;
        bool widthAdapter;
        bool mainCamera;
        engine::Rect viewport;
    };
    // The screen is 1080 x 1920: 0.5625.
    const std::vector<Case> cases = {
        {16.0f / 9.0f, true, false, {0.0f, 0.341797f, 1.0f, 0.316406f}}, // bars above and below
        {0.4f, false, false, {0.144444f, 0.0f, 0.711111f, 1.0f}},        // bars left and right
        {0.4f, true, false, {0.0f, 0.0f, 1.0f, 1.0f}},                   // wider screen kept whole
        {0.5625f, true, false, {0.0f, 0.0f, 1.0f, 1.0f}},                // already the ratio
        {16.0f / 9.0f, true, true, {0.0f, 0.0f, 1.0f, 1.0f}},            // the main camera is not boxed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aspect) + (c.mainCamera ? " main" : ""));
        GameObject* go = GameObject::Create("Camera");
        go->SetActive(false);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetCullingMask(0x55);
        camera->SetBackgroundColor(engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
        auto* adapter = go->AddComponent<CameraAdapter>();
        adapter->aspect = c.aspect;
        adapter->WidthAdapter = c.widthAdapter;
        adapter->IsMainCamera = c.mainCamera;
        go->SetActive(true);
        Frame();
        EXPECT_FALSE(adapter->NeedsUpdateRect());
        const engine::Rect r = camera->GetRect();
        EXPECT_NEAR(r.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(r.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(r.width, c.viewport.width, 1e-4f);
        EXPECT_NEAR(r.height, c.viewport.height, 1e-4f);
        EXPECT_EQ(camera->CullingMask(), 0x55);
        EXPECT_FLOAT_EQ(camera->BackgroundColor().b, 0.4f);
        engine::Object::Destroy(go);
        Frame();
    }
}

TEST_F(SmallComponentsTest, AutoSizeSumsItsChildrenAndPaddingAndResizesItsParent)
{
    GameObject* outer = GameObject::CreateWithRectTransform("Outer");
    outer->SetActive(false);
    GameObject* inner = GameObject::CreateWithRectTransform("Inner", outer->GetTransform());
    auto* group = inner->AddComponent<engine::VerticalLayoutGroup>();
    engine::RectOffset padding;
    padding.left = 5;
    padding.right = 7;
    padding.top = 10;
    padding.bottom = 20;
    group->SetPadding(padding);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    const auto child = [&](const char* name, Vector2 size) {
        GameObject* go = GameObject::CreateWithRectTransform(name, inner->GetTransform());
        go->GetRectTransform()->SetSizeDelta(size);
        return go;
    };
    child("A", {100, 40});
    child("B", {80, 60})->AddComponent<engine::LayoutElement>()->SetPreferredHeight(90); // counts as 90 high
    child("Hidden", {500, 500})->SetActive(false);
    GameObject* ignored = child("Ignored", {300, 300});
    ignored->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    inner->AddComponent<AutoSize>();
    outer->AddComponent<AutoSize>();
    outer->SetActive(true);
    Frame();
    EXPECT_EQ(inner->GetRectTransform()->SizeDelta(), Vector2(100 + 80 + 12, 40 + 90 + 30));
    EXPECT_EQ(outer->GetRectTransform()->SizeDelta(), Vector2(192, 160));

    // Children that all ignore layout leave only the padding.
    inner->GetTransform()->Find("A")->GetGameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    inner->GetTransform()->Find("B")->GetGameObject()->GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    inner->GetComponent<AutoSize>()->UpdateSize();
    EXPECT_EQ(inner->GetRectTransform()->SizeDelta(), Vector2(12, 30));
    EXPECT_EQ(outer->GetRectTransform()->SizeDelta(), Vector2(12, 30));
}

TEST_F(SmallComponentsTest, LoadingBlockerShowsWhileRequestsAreOpen)
{
    Oru::LoadingBlocker::Hide(true); // the count is process-wide
    GameObject* go = GameObject::CreateWithRectTransform("LoadingBlocker");
    go->SetActive(false);
    GameObject* blocker = GameObject::CreateWithRectTransform("Blocker", go->GetTransform());
    go->AddComponent<Oru::LoadingBlocker>()->_blocker = blocker;
    go->SetActive(true);
    EXPECT_FALSE(blocker->ActiveSelf());

    struct Step
    {
        int call; // +1 Show, -1 Hide, 0 forced Hide
        int count;
        bool shown;
    };
    const std::vector<Step> steps = {
        {-1, 0, false}, {+1, 1, true}, {+1, 2, true}, {-1, 1, true},  {-1, 0, false},
        {+1, 1, true},  {+1, 2, true}, {0, 0, false}, {-1, 0, false},
    };
    engine::LogCapture capture;
    for (const Step& s : steps) {
        if (s.call > 0) {
            Oru::LoadingBlocker::Show();
        } else {
            Oru::LoadingBlocker::Hide(s.call == 0);
        }
        EXPECT_EQ(Oru::LoadingBlocker::Count(), s.count);
        EXPECT_EQ(blocker->ActiveSelf(), s.shown);
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "ShowBlocker:2"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "HideBlocker:0"));
}

TEST_F(SmallComponentsTest, FrameAnimationsLoopWrapOrStopOnTheirLastFrame)
{
    const auto frames = Frames(3);
    struct Case
    {
        bool loop;
        bool backwards;
        std::vector<int> shown; // after each 0.25 s step
        bool playingAtEnd;
    };
    const std::vector<Case> cases = {
        {false, false, {1, 2, 2, 2}, false},
        {true, false, {1, 2, 0, 1}, true},
        {true, true, {2, 1, 0, 2}, true}, // backwards from frame 0 wraps to the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + (c.backwards ? " backwards" : ""));
        GameObject* go = GameObject::CreateWithRectTransform("Anim");
        go->SetActive(false);
        auto* image = go->AddComponent<engine::Image>();
        auto* anim = go->AddComponent<UGUISpriteAnimation>();
        anim->SpriteFrames = frames;
        anim->FPS = 5.0f;
        anim->Loop = c.loop;
        go->SetActive(true);
        Frame(0.01f); // it starts without playing
        anim->SetSprite(0);
        if (c.backwards) {
            anim->PlayReverse();
        } else {
            anim->Play();
        }
        std::vector<int> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            Frame(0.25f);
            shown.push_back(Shown(image, frames));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(anim->IsPlaying, c.playingAtEnd);
        engine::Object::Destroy(go);
    }

    // The other animation: one looping frame stays shown and keeps playing; without a loop it stops at its end.
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        const auto its = Frames(count);
        GameObject* go = GameObject::CreateWithRectTransform("Mallow");
        go->SetActive(false);
        auto* image = go->AddComponent<engine::Image>();
        auto* anim = go->AddComponent<MallowFramework::UGUISpriteAnimation>();
        anim->frames = its;
        anim->framerate = 10;
        anim->loop = count == 1;
        go->SetActive(true);
        Run(1.0f, 0.05f);
        EXPECT_EQ(Shown(image, its), count - 1);
        EXPECT_EQ(anim->isPlaying(), count == 1);
        // Playing a finished animation again starts it over.
        if (count == 3) {
            anim->Play();
            EXPECT_EQ(anim->FrameIndex(), 0);
            EXPECT_TRUE(anim->isPlaying());
        }
        engine::Object::Destroy(go);
    }
}

TEST_F(SmallComponentsTest, LetterSpacingMovesEachCharacterByItsPlaceOnItsLine)
{
    GameObject* go = GameObject::CreateWithRectTransform("Label");
    go->SetActive(false);
    auto* text = go->AddComponent<MyText>();
    auto* spacing = go->AddComponent<UIFramework::MyTextSpacing>();
    spacing->textSpacing = 3.0f;
    go->SetActive(true);
    text->SetText(std::string("abc\nde"));

    // One quad per character, line feed included, all at x = 0.
    engine::VertexHelper mesh;
    for (int q = 0; q < 6; ++q) {
        std::array<engine::UIVertex, 4> quad{};
        mesh.AddUIVertexQuad(quad);
    }
    spacing->ModifyMesh(mesh);
    // Line "abc" and its line feed: characters 0..3 move 0, 3, 6, 9; line "de": characters 4, 5 move 0, 3.
    const std::vector<float> expected = {0, 3, 6, 9, 0, 3};
    for (int q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(mesh.Vertices()[static_cast<size_t>(q * 4 + v)].position.x,
                            expected[static_cast<size_t>(q)]);
        }
    }

    // Without a text widget nothing moves and the mistake is logged.
    GameObject* bare = GameObject::CreateWithRectTransform("Bare");
    bare->AddComponent<engine::Image>();
    auto* lonely = bare->AddComponent<UIFramework::MyTextSpacing>();
    engine::VertexHelper other;
    std::array<engine::UIVertex, 4> quad{};
    other.AddUIVertexQuad(quad);
    other.AddUIVertexQuad(quad);
    engine::LogCapture capture;
    lonely->ModifyMesh(other);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Missing Text component"));
    EXPECT_FLOAT_EQ(other.Vertices()[4].position.x, 0.0f);
}

TEST_F(SmallComponentsTest, ToggleShowsOneSetAndHidesTheOther)
{
    GameObject* go = GameObject::CreateWithRectTransform("Toggle");
    go->SetActive(false);
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    auto* objects = go->AddComponent<UGUIToggleObjects>();
    objects->activate = {on, nullptr};
    objects->deactivate = {off};
    go->SetActive(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    objects->SetEnabled(false);
    toggle->SetIsOn(true);
    EXPECT_FALSE(on->ActiveSelf());
}

TEST_F(SmallComponentsTest, HeaderSticksToTheTopOnceItsListHasScrolledPastIt)
{
    GameObject* canvas = GameObject::CreateWithRectTransform("Canvas");
    canvas->GetRectTransform()->SetSizeDelta({1080, 1920});
    GameObject* list = GameObject::CreateWithRectTransform("List", canvas->GetTransform());
    list->GetRectTransform()->SetSizeDelta({1080, 3000});
    GameObject* header = GameObject::CreateWithRectTransform("Header", list->GetTransform());
    header->GetRectTransform()->SetSizeDelta({1080, 80});
    header->GetRectTransform()->SetAnchoredPosition({0, 100});
    GameObject* holder = GameObject::CreateWithRectTransform("Holder", canvas->GetTransform());
    holder->GetRectTransform()->SetAnchoredPosition({0, 700});
    holder->SetActive(false);
    auto* stick = holder->AddComponent<UIFramework::AutoStickToTop>();
    stick->target = header->GetRectTransform();
    holder->SetActive(true);
    Frame();
    Frame(); // measured one frame after creation

    struct Step
    {
        float listRise;
        bool stuck;
    };
    // The header's start: world y 100, bottom edge 60; it sticks once the list's own y reaches 60.
    EXPECT_FLOAT_EQ(stick->TopY(), 60.0f);
    const std::vector<Step> steps = {{30, false}, {60, true}, {400, true}, {59, false}, {0, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.listRise);
        list->GetRectTransform()->SetAnchoredPosition({0, s.listRise});
        Frame();
        EXPECT_EQ(stick->IsStuck(), s.stuck);
        EXPECT_EQ(header->GetTransform()->Parent(), s.stuck ? holder->GetTransform() : list->GetTransform());
    }
    // Moved between its places, it sits at each one's origin.
    EXPECT_EQ(header->GetRectTransform()->AnchoredPosition(), Vector2::zero);
}

TEST_F(SmallComponentsTest, SkeletalEffectCallsBackOnceAtTheEndOfItsFirstPass)
{
    auto data = std::make_shared<engine::fx2d::SkeletonData>();
    engine::fx2d::BoneData root;
    root.name = "root";
    data->MutableBones().push_back(root);
    data->MutableAnimations().push_back(std::make_shared<engine::fx2d::Animation>("start", 0.5f));

    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        GameObject* go = GameObject::CreateWithRectTransform("Effect");
        go->AddComponent<engine::Canvas>();
        auto* graphic = go->AddComponent<engine::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(data);
        int calls = 0;
        AssetHelper::PlayUIEffect(
            go, [&] { ++calls; }, loop);
        Run(0.4f, 0.05f);
        EXPECT_EQ(calls, 0);
        Run(0.2f, 0.05f);
        EXPECT_EQ(calls, 1);
        Run(1.5f, 0.05f); // a looping effect completes twice more
        EXPECT_EQ(calls, 1);
        // Played again, it calls the new callback only.
        int again = 0;
        AssetHelper::PlaySpineEffect(
            go, [&] { ++again; }, false);
        Run(0.6f, 0.05f);
        EXPECT_EQ(again, 1);
        EXPECT_EQ(calls, 1);
        engine::Object::Destroy(go);
        Frame();
    }

    // Without a skeletal graphic the caller is not left waiting.
    GameObject* plain = GameObject::CreateWithRectTransform("Plain");
    int calls = 0;
    engine::LogCapture capture;
    AssetHelper::PlaySpineEffect(
        plain, [&] { ++calls; }, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

} // namespace
