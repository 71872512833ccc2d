// The framework helpers demo scene played with its script: the guide leads through the three buttons, the crowd
// fills its places, the ball reaches the moving cart, the walker makes its round and the joystick moves the flag.

#include "tests/ui/UiTestSupport.h"

#include "engine/input/InputFeed.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "ui/guide/GuideController.h"
#include "ui/showcase/HelpersDemo.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

class HelpersDemoTest : public uitest::UiTest
{
public:
    void SetUp() override
    {
        engine::input::Reset();
        assets_ = uitest::BuildAssets();
        UiTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::input::SetScreenSize(540, 960);
    }
    void TearDown() override
    {
        UiTest::TearDown();
        engine::input::Reset();
    }

    /// Plays frames `from` to `to` of the script.
    void Play(int from, int to)
    {
        for (int frame = from; frame <= to; ++frame) {
            script.Apply(frame);
            engine::input::BeginFrame(kDt);
            runtime_->Step(kDt);
        }
    }

    engine::input::ScriptPlayer script;
};

} // namespace

TEST_F(HelpersDemoTest, TheScriptFollowsTheGuideAndEveryHelperDoesItsPart)
{
    ASSERT_TRUE(script.Load(std::string(TARNWOOD_SOURCE_DIR) + "/tests/app/HelpersDemo.input"));
    runtime_->Scenes().LoadScene("Scenes/HelpersDemo");
    Play(1, 14);
    engine::GameObject* demoObject = engine::GameObject::Find("Demo");
    ASSERT_NE(demoObject, nullptr);
    auto* demo = demoObject->GetComponent<HelpersDemo>();
    ASSERT_NE(demo, nullptr);
    UIFramework::GuideController* guide = UIFramework::GuideController::Instance();
    ASSERT_NE(guide->Mask(), nullptr);
    EXPECT_EQ(guide->Highlighted(), demo->crowdButton->GetGameObject());
    const engine::Vector3 flagStart = demo->flag->Position();
    const engine::Vector3 walkerStart = demo->walker->GetTransform()->Position();

    Play(15, 50);
    EXPECT_EQ(guide->Mask(), nullptr) << "three presses end the guide";
    EXPECT_TRUE(demo->Throwing());
    EXPECT_TRUE(demo->Walking());

    Play(51, 130);
    EXPECT_EQ(demo->CrowdCount(), 3 + 4 * 3 + 5) << "posts, grid and queue all taken";
    EXPECT_GE(demo->Hits(), 1) << "the ball reached the cart";
    EXPECT_GT(engine::Vector3::Distance(demo->walker->GetTransform()->Position(), walkerStart), 1.0f);
    const engine::Vector3 flagEnd = demo->flag->Position();
    EXPECT_GT(flagEnd.x - flagStart.x, 1.0f) << "the joystick was held up and to the right";
    EXPECT_GT(flagEnd.z - flagStart.z, 0.5f);

    // Pressing Crowd again sends everyone home and frees the places.
    demo->OnCrowd();
    EXPECT_EQ(demo->CrowdCount(), 0);
    EXPECT_EQ(demo->grid.UnusedIndices().size(), 12u);
    EXPECT_EQ(demo->posts.UnusedIndices().size(), 3u);
}
