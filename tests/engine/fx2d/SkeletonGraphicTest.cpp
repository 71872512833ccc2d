// The effect graphic: slots whose attachments change by name, skins, colours, mirroring, time in the frame,
// templates, and effect files with mistakes.

#include "tests/engine/fx2d/Fx2dTestSupport.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using fx2dtest::Fx2dTest;

namespace {

class SkeletonGraphicTest : public Fx2dTest
{
protected:
    static Vector4 UvOf(const std::string& sprite)
    {
        auto sheet = Resources::Load<SpriteSheet>("Textures/Demo/Fx2d/StarBurst");
        EXPECT_TRUE(sheet && sheet->Find(sprite)) << sprite;
        return sheet && sheet->Find(sprite) ? sheet->Find(sprite)->OuterUV() : Vector4();
    }
    // The texture coordinates of quad `index` (its first corner and the opposite one).
    static Vector4 QuadUv(SkeletonGraphic& graphic, int index)
    {
        int seen = 0;
        for (const MeshPart& part : graphic.MeshParts()) {
            for (size_t v = 0; v + 3 < part.vertices.size(); v += 4, ++seen) {
                if (seen == index) {
                    return {part.vertices[v].uv.x, part.vertices[v].uv.y, part.vertices[v + 2].uv.x,
                            part.vertices[v + 2].uv.y};
                }
            }
        }
        ADD_FAILURE() << "no quad " << index;
        return {};
    }
    static std::vector<UIVertex> Vertices(SkeletonGraphic& graphic)
    {
        std::vector<UIVertex> all;
        for (const MeshPart& part : graphic.MeshParts()) {
            all.insert(all.end(), part.vertices.begin(), part.vertices.end());
        }
        return all;
    }
};

} // namespace

TEST_F(SkeletonGraphicTest, SlotAttachmentsChangeByNameAndSkinsSupplyTheirOwnVersions)
{
    SkeletonGraphic* g = MakeGraphic(Read(fx2dtest::kTinyEffect));
    fx2d::Skeleton& skeleton = g->Skeleton();
    fx2d::Slot* slot = skeleton.FindSlot("a");
    ASSERT_TRUE(slot);
    EXPECT_EQ(QuadCount(*g), 2);
    EXPECT_EQ(QuadUv(*g, 1), UvOf("star"));

    EXPECT_TRUE(skeleton.SetAttachment("a", "gem"));
    EXPECT_EQ(slot->AttachmentName(), "gem");
    EXPECT_EQ(QuadUv(*g, 1), UvOf("starGem"));

    {
        LogCapture capture;
        EXPECT_FALSE(skeleton.SetAttachment("a", "nope"));
        EXPECT_FALSE(skeleton.SetAttachment("c", "star"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tests/Tiny.fx2d.json: slot 'a' has no attachment 'nope'"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tests/Tiny.fx2d.json: no slot 'c'"));
        EXPECT_EQ(slot->AttachmentName(), "gem");
    }
    EXPECT_TRUE(slot->SetAttachment(""));
    EXPECT_EQ(QuadCount(*g), 1);
    skeleton.SetToSetupPose();
    EXPECT_EQ(QuadUv(*g, 1), UvOf("star"));

    // A skin replaces the attachments of the names it has; the others come from the default skin.
    EXPECT_TRUE(skeleton.SetSkin("premium"));
    EXPECT_EQ(slot->AttachmentName(), "star");
    EXPECT_EQ(QuadUv(*g, 1), UvOf("starGem"));
    EXPECT_EQ(QuadUv(*g, 0), UvOf("glow"));
    EXPECT_TRUE(skeleton.SetSkin(""));
    EXPECT_EQ(QuadUv(*g, 1), UvOf("star"));

    // Animations switch attachments at their keys.
    g->AnimationState().SetAnimation(0, "swap", false);
    g->Step(0.25f);
    EXPECT_EQ(QuadUv(*g, 1), UvOf("star"));
    g->Step(0.25f);
    EXPECT_EQ(QuadUv(*g, 1), UvOf("starGem"));
}

TEST_F(SkeletonGraphicTest, SlotColoursTintTheirPartsTimesTheGraphicColour)
{
    SkeletonGraphic* g = MakeGraphic(Read(fx2dtest::kTinyEffect));
    g->AnimationState().SetAnimation(0, "fade", false);
    g->Step(0.5f);
    EXPECT_EQ(Vertices(*g).front().color.a, 128);
    g->SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(Vertices(*g).front().color.a, 64);
    EXPECT_EQ(Vertices(*g).back().color.a, 128) << "slot a is not faded";
    // A part faded out is not drawn at all.
    g->Step(0.5f);
    EXPECT_EQ(QuadCount(*g), 1);
}

TEST_F(SkeletonGraphicTest, NegativeScaleXMirrorsEveryPartAboutTheOrigin)
{
    SkeletonGraphic* g = MakeGraphic(Read(fx2dtest::kTinyEffect));
    g->AnimationState().SetAnimation(0, "pop", false);
    g->Step(0.5f); // the arm is turned by 45 degrees, so its part is a rotated quad
    const std::vector<UIVertex> plain = Vertices(*g);
    EXPECT_NEAR(QuadCentre(*g, 1).x, 50.0f, 1e-3f);

    g->Skeleton().SetScaleX(-1.0f);
    const std::vector<UIVertex> mirrored = Vertices(*g);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(mirrored[i].position.x, -plain[i].position.x, 1e-3f) << i;
        EXPECT_NEAR(mirrored[i].position.y, plain[i].position.y, 1e-3f) << i;
        EXPECT_EQ(mirrored[i].uv, plain[i].uv) << i;
    }
    EXPECT_NEAR(QuadCentre(*g, 1).x, -50.0f, 1e-3f);
    // The mirroring stays while the animation goes on.
    g->Step(0.25f);
    EXPECT_NEAR(QuadCentre(*g, 1).x, -50.0f, 1e-3f);
    EXPECT_LT(Vertices(*g)[4].position.x, 0.0f);
}

TEST_F(SkeletonGraphicTest, FrameUpdatesFollowScaledOrRealTimeTheTimeScaleAndFreeze)
{
    auto data = Read(fx2dtest::kTinyEffect);
    SkeletonGraphic* scaled = MakeGraphic(data, "Scaled");
    SkeletonGraphic* unscaled = MakeGraphic(data, "Unscaled");
    unscaled->SetUnscaledTime(true);
    SkeletonGraphic* frozen = MakeGraphic(data, "Frozen");
    frozen->SetUnscaledTime(true);
    frozen->SetFreeze(true);
    SkeletonGraphic* fast = MakeGraphic(data, "Fast");
    fast->SetTimeScale(2.0f);
    SkeletonGraphic* hidden = MakeGraphic(data, "Hidden");
    hidden->GetGameObject()->SetActive(false);
    for (SkeletonGraphic* g : {scaled, unscaled, frozen, fast, hidden}) {
        g->AnimationState().SetAnimation(0, "pop", false);
    }
    const auto arm = [](SkeletonGraphic* g) { return g->Skeleton().FindBone("arm")->Rotation(); };

    Time::SetTimeScale(0.0f); // the game is paused
    runtime_->Step(0.25f);
    runtime_->Step(0.25f);
    EXPECT_FLOAT_EQ(arm(scaled), 0.0f);
    EXPECT_FLOAT_EQ(arm(unscaled), 45.0f);
    EXPECT_FLOAT_EQ(arm(frozen), 0.0f);

    Time::SetTimeScale(1.0f);
    runtime_->Step(0.25f);
    EXPECT_FLOAT_EQ(arm(scaled), 22.5f);
    EXPECT_FLOAT_EQ(arm(fast), 45.0f);
    EXPECT_FLOAT_EQ(arm(hidden), 0.0f);
    frozen->SetFreeze(false);
    runtime_->Step(0.25f);
    EXPECT_FLOAT_EQ(arm(frozen), 22.5f);
}

TEST_F(SkeletonGraphicTest, TemplateBuildsThePlayingDemoEffectDrawnInTwoParts)
{
    auto prefab = Resources::Load<Prefab>("Effects/Demo/StarBurstFx");
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(prefab, canvas_->GetTransform());
    ASSERT_TRUE(go);
    auto* g = go->GetComponent<SkeletonGraphic>();
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->IsValid());
    auto current = g->AnimationState().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Animation().Name(), "idle");
    EXPECT_TRUE(current->Loop());
    EXPECT_FALSE(g->RaycastTarget());

    g->AnimationState().SetAnimation(0, "start", false);
    g->Step(0.3f);
    // Additive glow, rays, ring and sparkles, then the star over them: one texture, two ways of blending.
    const std::vector<MeshPart>& parts = g->MeshParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].texture, parts[1].texture);
    EXPECT_NE(parts[0].material, parts[1].material);
    EXPECT_EQ(parts[0].vertices.size(), 4u * 11);
    EXPECT_EQ(parts[1].vertices.size(), 4u);
    // Completion of the start animation after its 1.2 s; the "gem" skin swaps the star.
    int completes = 0;
    g->AnimationState().Complete += [&](fx2d::TrackEntry&) { ++completes; };
    g->Step(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(g->Skeleton().SetSkin("gem"));
}

TEST_F(SkeletonGraphicTest, MistakesInAnEffectFileNameTheFileAndTheField)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}, )", "Tests/Broken.fx2d.json: [json.exception.parse_error"},
        {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "hand"}]})",
         "Tests/Broken.fx2d.json: bones[1].parent: no bone 'hand' above this one"},
        {R"({"bones": [{"name": "root", "x": "left"}]})", "bones[0].x: expected a number, found string \"left\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "arm"}]})",
         "slots[0].bone: a slot needs the name of one of the bones; there is no bone 'arm'"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root", "atachment": "x"}]})",
         "slots[0].atachment: unknown field"},
        {R"({"images": "Textures/Demo/Fx2d/StarBurst", "bones": [{"name": "root"}],
             "slots": [{"name": "a", "bone": "root"}], "skins": {"default": {"a": {"star": {"sprite": "stra"}}}}})",
         "skins.default.a.star.sprite: no sprite 'stra' in Textures/Demo/Fx2d/StarBurst"},
        {R"({"bones": [{"name": "root"}], "animations": {"pop": {"bones": {"root": {"rotate": [[0, 0], [1, "90"]]}}}}})",
         "animations.pop.bones.root.rotate[1]: expected a number, found string \"90\""},
        {R"({"bones": [{"name": "root"}], "animations": {"pop": {"bones": {"root": {"scale": [[0, 1, "OutBonce"]]}}}}})",
         "animations.pop.bones.root.scale[0]: unknown curve \"OutBonce\""},
        {R"({"bones": [{"name": "root"}], "animations": {"pop": {"bones": {"root": {"rotate": [[1, 0], [0.5, 9]]}}}}})",
         "animations.pop.bones.root.rotate[1]: keys must be in time order"},
        {R"({"bones": [{"name": "root"}], "animations": {"pop": {"events": [{"time": 0.1, "name": "boom"}]}}})",
         "animations.pop.events[0].name: no event 'boom' is declared"},
        {R"({"bones": [{"name": "root"}], "animations": {"pop": {"duration": 0.5,
             "bones": {"root": {"rotate": [[0, 0], [1, 90]]}}}}})",
         "animations.pop.duration: keys or events lie past the duration"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        auto data = Read(c.text, "Tests/Broken.fx2d.json");
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message))
            << c.message << "\n  got: "
            << (capture.Texts(LogLevel::Error).empty() ? std::string("nothing") : capture.Texts(LogLevel::Error)[0]);
        // Only text that is not JSON loses the whole file; otherwise the good parts are kept.
        EXPECT_EQ(data == nullptr, &c == &cases[0]) << c.message;
        if (data) {
            EXPECT_TRUE(data->FindBone("root")) << c.message;
        }
    }
}

TEST_F(SkeletonGraphicTest, BrokenEffectFileLoadedByPathIsReportedAndTheTemplateStillBuilds)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarnwood_fx2d_test_assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Effects");
    std::ofstream(root / "Effects" / "Broken.fx2d.json")
        << R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root", "color": "#GG0000"}]})";
    std::ofstream(root / "Effects" / "NotJson.fx2d.json") << "bones: root";
    std::ofstream(root / "Effects" / "Uses.prefab.json") << R"({"name": "Uses", "rectTransform": {},
        "components": [{"type": "engine.SkeletonGraphic", "fields": {
            "skeletonData": {"asset": "Effects/NotJson"}, "startingAnimation": "start"}}]})";
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(root);
    LogCapture capture;
    auto data = Resources::Load<fx2d::SkeletonData>("Effects/Broken");
    EXPECT_TRUE(data);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Effects/Broken.fx2d.json: slots[0].color: expected a colour"));

    GameObject* go = Instantiate(Resources::Load<Prefab>("Effects/Uses"), canvas_->GetTransform());
    ASSERT_TRUE(go);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Effects/NotJson.fx2d.json: "));
    auto* g = go->GetComponent<SkeletonGraphic>();
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->IsValid());
    EXPECT_TRUE(g->AnimationState().GetCurrent(0)) << "the starting animation plays as an empty one";
    Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
}
