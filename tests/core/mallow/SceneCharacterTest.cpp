// The older framework's scene character, its orbit camera and the two camera-placement settings: distances,
// angles, slider values, and the walker under scripted keys.

#include "tests/core/mallow/MallowCoreTestSupport.h"

#include "core/mallow/character/CharAnimCtrl.h"
#include "core/mallow/character/FPSThirdCameraSetting.h"
#include "core/mallow/character/MainCameraCtrl.h"
#include "core/mallow/character/NormalCameraSetting.h"
#include "core/mallow/character/SceneCharacter.h"
#include "core/mallow/character/SimpleMoveController.h"
#include "core/mallow/utils/CommonHelper.h"
#include "engine/anim/Animation.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace MallowFramework;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Thirty frames a second: 30 ticks make one second, and the rate lies below the 100 that the
// walker's turning depends on.
constexpr float kDt = 1.0f / 30.0f;

class Character : public mallowtest::MallowCoreTest
{
protected:
    // Begins an input frame before each step, which the base fixture's Frame does not do, so keys
    // fed by a test reach the components in the next tick.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine::input::BeginFrame(kDt);
            runtime_->Step(kDt);
        }
    }
    // Builds a target and a camera object that carries the orbit controller, and links them before
    // the first tick. The target is handed back through the reference parameter; the scene owns
    // both objects.
    MainCameraCtrl* Orbit(GameObject*& target)
    {
        target = GameObject::Create("Hero");
        GameObject* cam = GameObject::Create("Main Camera");
        auto* orbit = cam->AddComponent<MainCameraCtrl>();
        orbit->target = target->GetTransform();
        return orbit;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(Character, TheOrbitStartsAtItsDefaultDistanceElevationAndAzimuth)
{
    GameObject* hero = nullptr;
    MainCameraCtrl* orbit = Orbit(hero);
    hero->GetTransform()->SetPosition({1, 0, 2});
    Tick();
    // The ranges are 35 to 50 degrees and 5 to 20 units. The expected values fit a curve on which
    // angle = 35 + k * (distance - 5)^2; its far end gives k = 15 / 225 = 1/15.
    EXPECT_NEAR(orbit->Calculate(), 1.0f / 15.0f, 1e-6f);
    // Solved for the distance at 40 degrees: 5 + sqrt((40 - 35) * 15) = 5 + sqrt(75).
    EXPECT_NEAR(orbit->initialDistance, 5.0f + std::sqrt(75.0f), 1e-3f); // 13.66
    // With d = 13.66 the camera stands d * sin 40 = 8.78 up and d * cos 40 = 10.46 back, so z is 2
    // - 10.46 = -8.46. The position is measured from the target itself; only the view direction
    // uses the raised point.
    const float d = orbit->initialDistance;
    const float a = 40.0f * engine::Mathf::Deg2Rad;
    // Azimuth 270 puts it on the target's -z side, looking at the point 2 above the target.
    ExpectNear(orbit->GetTransform()->Position(), Vector3(1, d * std::sin(a), 2 - d * std::cos(a)));
    const Vector3 look = (Vector3(1, 2, 2) - orbit->GetTransform()->Position()).Normalized();
    ExpectNear(orbit->GetTransform()->Forward(), look);

    // Distances for elevations, clamped to the range.
    const std::pair<float, float> distances[] = {{35.0f, 5.0f}, {50.0f, 20.0f}, {60.0f, 20.0f}, {20.0f, 5.0f}};
    // 60 and 20 lie outside 35 to 50 and take the distances of the nearest ends, 20 and 5.
    for (const auto& [angle, distance] : distances) {
        EXPECT_NEAR(orbit->DistanceForAngle(angle), distance, 1e-4f) << angle;
    }
}

TEST_F(Character, DragsZoomWithinTheRangeAndTurnUntilAZeroDeltaArrives)
{
    GameObject* hero = nullptr;
    MainCameraCtrl* orbit = Orbit(hero);
    Tick();
    // Dragging up lowers the elevation towards 35: the distance approaches 5.
    for (int i = 0; i < 120; ++i) {
        // One event and one tick per round, 120 rounds or four seconds in all: tempAngle reaches
        // its limit exactly, while initialAngle eases after it and is checked with a tolerance.
        orbit->HandleCameraEvent(Vector2(0, 400));
        Tick();
    }
    EXPECT_NEAR(orbit->tempAngle, 35.0f, 1e-4f);
    EXPECT_NEAR(orbit->initialAngle, 35.0f, 0.05f);
    // The wide tolerance comes from the curve, which is steep near 35 degrees: an angle still 0.05
    // short gives sqrt(0.05 * 15) = 0.87 of extra distance.
    EXPECT_NEAR(orbit->initialDistance, 5.0f, 0.9f);
    for (int i = 0; i < 120; ++i) {
        orbit->HandleCameraEvent(Vector2(0, -400));
        Tick();
    }
    EXPECT_NEAR(orbit->tempAngle, 50.0f, 1e-4f);
    // Near 50 degrees the curve is flatter, about half a unit per degree, so a much smaller
    // tolerance is enough.
    EXPECT_NEAR(orbit->initialDistance, 20.0f, 0.2f);

    // A rightward drag lowers the azimuth, and keeps turning it while no zero delta came.
    orbit->HandleCameraEvent(Vector2::zero);
    // Read after the zero delta, so the vertical drags above no longer count as a press when the
    // turn is measured.
    const float start = orbit->horizontalAngle;
    orbit->HandleCameraEvent(Vector2(30, 0));
    EXPECT_TRUE(orbit->isMousePress);
    Tick(10);
    const float after = orbit->horizontalAngle;
    EXPECT_LT(after, start - 1.0f);
    // No event arrives during these ten ticks; the azimuth must go on falling because isMousePress
    // is still set.
    Tick(10);
    EXPECT_LT(orbit->horizontalAngle, after - 1.0f);
    orbit->HandleCameraEvent(Vector2::zero);
    EXPECT_FALSE(orbit->isMousePress);
    // Letting go does not stop the turn at once. One second is allowed for the easing to die out
    // before five more frames are compared.
    Tick(30);
    const float settled = orbit->horizontalAngle;
    Tick(5);
    EXPECT_NEAR(orbit->horizontalAngle, settled, 0.01f);
}

// The setters take a slider position and store the mapped value; the getters turn it back into a
// position. For example, 0.25 for the centre height is stored as 0.5 and read back as 0.25. No
// camera or runtime is involved.
TEST(CameraSettings, SliderValuesMapOverTheirRanges)
{
    ArcadeFramework::FPSThirdCameraSetting third;
    third.SetFPSOffsetZ(0.5f);
    EXPECT_FLOAT_EQ(third.OffsetZ(), 4.25f);
    EXPECT_FLOAT_EQ(third.GetFPSOffsetZValue(), 0.5f);
    third.SetFPSOffsetY(1.0f);
    EXPECT_FLOAT_EQ(third.OffsetY(), 3.0f);
    third.SetFPSCenterY(0.25f);
    EXPECT_FLOAT_EQ(third.CenterOffsetY(), 0.5f);
    EXPECT_FLOAT_EQ(third.GetFPSCenterYValue(), 0.25f);

    ArcadeFramework::NormalCameraSetting normal;
    normal.SetDistance(1.0f);
    EXPECT_FLOAT_EQ(normal.Distance(), 90.0f);
    EXPECT_FLOAT_EQ(normal.GetDistanceValue(), 1.0f);
    normal.SetAngleX(0.5f);
    EXPECT_FLOAT_EQ(normal.AngleX(), 45.0f);
    EXPECT_FLOAT_EQ(normal.EulerAngles().x, 45.0f);
    EXPECT_FLOAT_EQ(normal.GetAngleXValue(), 0.5f);
}

TEST_F(Character, TheSettingsPlaceTheCamera)
{
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({0, 0, 10});
    GameObject* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<engine::Camera>();

    ArcadeFramework::FPSThirdCameraSetting third; // 5 behind, 1 up, looking 1 above the target
    third.SetCamera(cam, target->GetTransform());
    // The target is at z = 10, so 5 behind it is z = 5. Camera and look point are both at height
    // 1, which makes the view level along +z.
    ExpectNear(camGo->GetTransform()->Position(), Vector3(0, 1, 5));
    ExpectNear(camGo->GetTransform()->Forward(), Vector3(0, 0, 1));

    ArcadeFramework::NormalCameraSetting normal;
    normal.SetEulerAngle(cam, Vector3(90, 0, 0)); // straight down
    normal.SetOffset(Vector3(1, 0, 0));
    normal.SetCamera(cam, target->GetTransform());
    // Target (0, 0, 10) plus offset (1, 0, 0) is (1, 0, 10); backing away from it by the default
    // distance of 40 against a straight-down view gives y = 40.
    ExpectNear(camGo->GetTransform()->Position(), Vector3(1, 40, 10));
    normal.SetAngleX(0.5f); // the slider form moves no camera
    ExpectNear(camGo->GetTransform()->EulerAngles(), Vector3(90, 0, 0), 1e-2f);
    // The form that takes a camera applies the angle to it at once, without another SetCamera.
    normal.SetAngleX(cam, 30.0f);
    EXPECT_NEAR(camGo->GetTransform()->EulerAngles().x, 30.0f, 1e-3f);
}

TEST_F(Character, TheCharactersPoseVisibilityAndRelease)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    GameObject* hero = GameObject::Create("Hero");
    SceneCharacter character("Prefabs/Hero", hero, AnimCtrlEnum::CharAnimator, false);
    EXPECT_EQ(fakes.animatorsMade, 1);
    // A new character is not valid until it is told so, and isNotNull treats such a character as
    // null although the pointer is set.
    EXPECT_FALSE(character.IsValid());
    EXPECT_FALSE(CommonHelper::isNotNull(&character));
    character.SetIsValid(true);
    EXPECT_TRUE(CommonHelper::isNotNull(&character));
    EXPECT_EQ(character.PrefabPath(), "Prefabs/Hero");
    EXPECT_EQ(character.moveController(), nullptr) << "only the main player walks";

    // -90 and 270 degrees are the same rotation; the angles are read back in the positive form.
    character.SetRotation(Vector3(-90, 0, 0));
    ExpectNear(character.Rotation(), Vector3(270, 0, 0), 1e-2f);
    character.SetPosition(Vector3(1, 2, 3));
    // The two numbers are x and z, so the height of 2 set just before is kept.
    character.SetPosition2D(4, 5);
    ExpectNear(character.Position(), Vector3(4, 2, 5));
    // Takes a ground direction as x and z, not an angle: (1, 0) faces +x.
    character.SetRotation2D(1, 0);
    ExpectNear(character.Direction(), Vector3(1, 0, 0));
    character.SetVisible(false);
    EXPECT_FALSE(character.Visible());
    character.SetVisible(true);

    character.PlayAnimation(3);
    character.PlayAnimation("Wave");
    character.StopPlay();
    EXPECT_THAT(fakes.lastAnimator->states, ::testing::ElementsAre(3));
    EXPECT_THAT(fakes.lastAnimator->clips, ::testing::ElementsAre("Wave"));
    EXPECT_EQ(fakes.lastAnimator->stops, 1);

    mallowtest::FakeAnimCtrl* animator = fakes.lastAnimator;
    // Holds a share of the driver, so that the raw animator pointer can still be read after
    // Release has let go of the character's own share.
    std::shared_ptr<IAnimCtrl> keep = character.animCtrl();
    character.Release();
    EXPECT_EQ(animator->releases, 1);
    EXPECT_EQ(character.GetGameObject(), nullptr);
    EXPECT_EQ(character.GetTransform(), nullptr);
    // Release does not destroy the object. It gives it up with its position and rotation set back
    // to zero, so the check goes through hero and no longer through the character.
    ExpectNear(hero->GetTransform()->Position(), Vector3::zero);
    ExpectNear(hero->GetTransform()->LocalEulerAngles(), Vector3::zero);
}

TEST_F(Character, AClipCharacterBuildsTheAnimatorFirstThenPlaysClipsOnly)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    GameObject* hero = GameObject::Create("Hero");
    // Added before the character is built, because the clip driver is expected to hold this very
    // component.
    hero->AddComponent<engine::Animation>();
    SceneCharacter character("Prefabs/Hero", hero, AnimCtrlEnum::CharAnimation, false);
    EXPECT_EQ(fakes.animatorsMade, 1) << "the animator driver is made and then replaced";
    auto* clips = dynamic_cast<CharAnimCtrl*>(character.animCtrl().get());
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(clips->animation(), hero->GetComponent<engine::Animation>());
    character.PlayAnimation(AnimCurveEnum::Run); // state plays do nothing for clips
    EXPECT_FALSE(hero->GetComponent<engine::Animation>()->IsPlaying());
}

TEST_F(Character, TheMainPlayerWalksWithTheKeysRelativeToTheCameraAndPlaysIdleOrRun)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    // The main camera faces +x (yaw 90): W walks towards +x.
    engine::Camera* main = fakes.gui.GetMainCamera();
    main->GetTransform()->SetEulerAngles(Vector3(0, 90, 0));
    // With the orbit left on, its updates would place the camera anew and undo the yaw set above.
    main->GetGameObject()->GetComponent<MainCameraCtrl>()->SetEnabled(false);
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<engine::CharacterController>();
    SceneCharacter character("Prefabs/Hero", hero, AnimCtrlEnum::CharAnimator, true);
    SimpleMoveController* walker = character.moveController();
    ASSERT_NE(walker, nullptr);
    // Walker and character share one driver, so the states that the walker plays appear in the
    // same list as the character's own.
    EXPECT_EQ(walker->animCtrl(), character.animCtrl());
    EXPECT_EQ(fakes.gui.GetMainCamCtrl()->target.Get(), hero->GetTransform()) << "the orbit follows the player";
    mallowtest::FakeAnimCtrl* animator = fakes.lastAnimator;

    Tick(3);
    ExpectNear(hero->GetTransform()->Position(), Vector3::zero);
    EXPECT_THAT(animator->states, ::testing::Each(AnimCurveEnum::Idle));
    EXPECT_EQ(animator->states.size(), 3u) << "idle is played every frame";

    // Drops the idle entries, so that what is checked next comes from the walk alone.
    animator->states.clear();
    engine::input::FeedKey(engine::KeyCode::W, true);
    Tick(30);
    // The release is fed after the 30 ticks and takes effect with the next input frame, so the
    // position read below is that of one full second of walking.
    engine::input::FeedKey(engine::KeyCode::W, false);
    const Vector3 walked = hero->GetTransform()->Position();
    EXPECT_GT(walked.x, 1.5f);
    // No sideways drift: with the camera turned to +x, forward must leave z alone. If W followed
    // the world's axes, z would grow instead of x.
    EXPECT_NEAR(walked.z, 0.0f, 1e-2f);
    EXPECT_EQ(animator->states.back(), AnimCurveEnum::Run);
    // Below 100 frames a second the player faces where it walks at once.
    ExpectNear(hero->GetTransform()->Forward(), Vector3(1, 0, 0), 1e-2f);
    // Released, the axis falls back to rest and idle plays again.
    Tick(20);
    // Twenty frames, two thirds of a second, give the axis time to fall back, so only the last
    // state is checked and not the ones played on the way.
    EXPECT_EQ(animator->states.back(), AnimCurveEnum::Idle);
}
