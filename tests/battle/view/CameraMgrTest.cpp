// The camera rig made from its template: switching views and their blends, the blend watcher, the enemy and scope
// views, the scope's shake and the death tint; and a rig that lacks its parts.

#include "tests/battle/view/BattleViewTestSupport.h"

#include "battle/services/BattleServicesImpl.h"
#include "battle/view/camera/CameraMgr.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Volume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/services/BattleServices.h"

#include <gtest/gtest.h>

namespace {

using Tarnwood::CameraMgr;
using Tarnwood::GameCameraType;

// Each test starts from a rig already in first person on a pair of eyes 1.6 above the origin, with
// one frame run so that the main camera has taken up that view.
class CameraMgrTest : public battletest::BattleViewTest
{
protected:
    void SetUp() override
    {
        BattleViewTest::SetUp();
        rig_ = MakeRig();
        // A fatal failure in SetUp makes the test framework skip the test's body, so the tests can
        // use rig_ without checking it.
        ASSERT_NE(rig_, nullptr);
        eyes_ = engine::GameObject::Create("PlayerEyes")->GetTransform();
        eyes_->SetPosition(engine::Vector3(0.0f, 1.6f, 0.0f));
        rig_->ShowFirstPersonCam(eyes_);
        Frame();
    }

    engine::CameraBrain& Brain() { return *rig_->CamBrain(); }
    // Returns the live settings of the rig's own volume, so a test sees changes as the rig makes
    // them. The search includes inactive children. Neither the volume nor its colour adjustments
    // are checked for null, so this is meant for the complete template only.
    engine::ColorAdjustments& Grade()
    {
        engine::Volume* volume = rig_->GetGameObject()->GetComponentInChildren<engine::Volume>(true);
        return *volume->Profile().colorAdjustments;
    }
    // Valid only while the scope's noise component exists; a test that destroys it has to go
    // through AimNoise() instead.
    engine::CameraNoise& Noise() { return *rig_->AimNoise(); }

    CameraMgr* rig_ = nullptr;
    engine::Transform* eyes_ = nullptr;
};

TEST_F(CameraMgrTest, TheTemplateMakesTheGamesMainCameraWithItsViewsOffAndTheGradeOff)
{
    EXPECT_EQ(engine::Camera::Main(), rig_->MainCamera());
    EXPECT_EQ(rig_->MainCamera()->GetGameObject(), Brain().GetGameObject());
    EXPECT_FALSE(Grade().active);
    // The scope magnifies, so its field of view must be the narrower one.
    EXPECT_LT(rig_->CameraOf(GameCameraType::Aim)->Lens().fieldOfView,
              rig_->CameraOf(GameCameraType::FirstPerson)->Lens().fieldOfView);
    EXPECT_TRUE(rig_->CameraOf(GameCameraType::FirstPerson)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rig_->CameraOf(GameCameraType::Aim)->GetGameObject()->ActiveSelf());
    // The scope view follows the eyes too, although only the first-person view was asked for, so a
    // later switch to it needs no new target.
    EXPECT_EQ(rig_->CameraOf(GameCameraType::Aim)->Follow(), eyes_);
    // The first-person view was cut to: the camera sits on the player's eyes.
    EXPECT_NEAR((rig_->MainCamera()->GetTransform()->Position() - eyes_->Position()).Magnitude(), 0.0f, 1e-4f);
}

// A switch to the view already shown is dropped as a whole: the blend time stays 0.3 rather than
// 1.5, and the callback given with it is never called. A caller that waits for that callback has
// to check the current view first.
TEST_F(CameraMgrTest, SwitchingToTheCurrentViewChangesNothingWhateverTheBlendTime)
{
    int called = 0;
    rig_->SwitchCam(GameCameraType::Aim, {}, 0.3f);
    EXPECT_EQ(rig_->CurrentCamType(), GameCameraType::Aim);
    EXPECT_FLOAT_EQ(Brain().DefaultBlend().time, 0.3f);

    rig_->SwitchCam(
        GameCameraType::Aim, [&called] { ++called; }, 1.5f);
    EXPECT_FLOAT_EQ(Brain().DefaultBlend().time, 0.3f);
    Run(2.0f);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(rig_->CameraOf(GameCameraType::Aim)->GetGameObject()->ActiveSelf());
}

TEST_F(CameraMgrTest, TheThirdPersonViewTakesTheSecondCustomBlendAndEveryOtherViewTheFirst)
{
    struct Case
    {
        GameCameraType type;
        engine::CameraBlendStyle style;
    };
    // No entry repeats the one before it, since a repeated view would be ignored. The third-person
    // view comes twice, to show that the style changes back and forth rather than once.
    const Case cases[] = {{GameCameraType::ThirdPerson, engine::CameraBlendStyle::EaseOut},
                          {GameCameraType::Aim, engine::CameraBlendStyle::EaseInOut},
                          {GameCameraType::ThirdPerson, engine::CameraBlendStyle::EaseOut},
                          {GameCameraType::EnemyView, engine::CameraBlendStyle::EaseInOut},
                          {GameCameraType::FirstPerson, engine::CameraBlendStyle::EaseInOut}};
    // Grows by 0.1 with each case, so each switch must write its own time and a value left from
    // the last one would be noticed.
    float time = 0.1f;
    for (const Case& c : cases) {
        rig_->SwitchCam(c.type, {}, time);
        EXPECT_EQ(Brain().DefaultBlend().style, c.style) << engine::EnumToString(c.type);
        EXPECT_FLOAT_EQ(Brain().DefaultBlend().time, time) << engine::EnumToString(c.type);
        EXPECT_TRUE(rig_->CameraOf(c.type)->GetGameObject()->ActiveSelf());
        time += 0.1f;
        Frame();
    }
    // Only the view switched to last is active.
    EXPECT_FALSE(rig_->CameraOf(GameCameraType::EnemyView)->GetGameObject()->ActiveSelf());
}

TEST_F(CameraMgrTest, TheWatcherCallsBackOnceAfterABlendAndNeverAfterACut)
{
    int blended = 0;
    rig_->SwitchCam(
        GameCameraType::Aim, [&blended] { ++blended; }, 0.3f);
    // The blend takes 0.3 s. This frame and the 6 of the next run make 7 frames, about 0.23 s, so
    // the callback is still due; another 9 frames bring it to about 0.53 s, by which time it must
    // have come exactly once.
    Frame();
    EXPECT_TRUE(Brain().IsBlending());
    Run(0.2f);
    EXPECT_EQ(blended, 0);
    Run(0.3f);
    EXPECT_EQ(blended, 1);
    EXPECT_FALSE(rig_->HasBlendWatcher());
    Run(1.0f);
    EXPECT_EQ(blended, 1);

    int cut = 0;
    // A blend time of 0 is a cut: the brain never blends, so the watcher sees no blend end and
    // does not call back. Work that must follow a cut cannot be hung on this callback.
    rig_->SwitchCam(
        GameCameraType::FirstPerson, [&cut] { ++cut; }, 0.0f);
    Run(1.0f);
    EXPECT_EQ(cut, 0);
    EXPECT_FALSE(Brain().IsBlending());
    // The watcher of a cut waits until the next switch replaces it.
    EXPECT_TRUE(rig_->HasBlendWatcher());
    EXPECT_NEAR((rig_->MainCamera()->GetTransform()->Position() - eyes_->Position()).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(CameraMgrTest, TheEnemyViewLooksAtItsTargetFromTheGivenPointAndTheScopeTakesItsFieldOfView)
{
    engine::Transform* enemy = engine::GameObject::Create("Enemy")->GetTransform();
    enemy->SetPosition(engine::Vector3(4.0f, 1.0f, 10.0f));
    rig_->SetEnemyReviewCam(enemy, engine::Vector3(2.0f, 2.0f, 6.0f));
    // Cut rather than blended, so that the position and direction checked next are the enemy
    // view's own and not a mixture with the view before it.
    rig_->SwitchCam(GameCameraType::EnemyView, {}, 0.0f);
    Run(0.1f);
    engine::Transform* camera = rig_->MainCamera()->GetTransform();
    EXPECT_NEAR((camera->Position() - engine::Vector3(2.0f, 2.0f, 6.0f)).Magnitude(), 0.0f, 1e-4f);
    const engine::Vector3 toEnemy = (enemy->Position() - camera->Position()).Normalized();
    EXPECT_NEAR(engine::Vector3::Dot(camera->Forward(), toEnemy), 1.0f, 1e-4f);

    // Set while another view is showing: the value is kept on the scope's virtual camera, and the
    // main camera takes it over once that view is live.
    rig_->SetAimFOV(17.5f);
    rig_->SwitchCam(GameCameraType::Aim, {}, 0.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(rig_->CameraOf(GameCameraType::Aim)->Lens().fieldOfView, 17.5f);
    EXPECT_NEAR(rig_->MainCamera()->FieldOfView(), 17.5f, 1e-3f);
}

// A shake moves both gains in a straight line from their present values to the given amplitude and
// frequency over the given time. Starting another replaces the running one and goes on from the
// gains reached, so there is no jump.
TEST_F(CameraMgrTest, ASecondShakeGoesOnFromTheGainsReachedAndTheFirstStops)
{
    ASSERT_NE(rig_->AimNoise(), nullptr);
    // The starting gains are fixed by hand because the shake begins from whatever it finds.
    // Halfway from 0 to 2 and from 1 to 3 gives 1 and 2; the tolerance of 0.07 allows one frame's
    // step, 2 / 30.
    Noise().SetAmplitudeGain(0.0f);
    Noise().SetFrequencyGain(1.0f);
    rig_->StartShake(2.0f, 3.0f, 1.0f);
    Run(0.5f);
    const float amplitude = Noise().AmplitudeGain();
    const float frequency = Noise().FrequencyGain();
    EXPECT_NEAR(amplitude, 1.0f, 0.07f);
    EXPECT_NEAR(frequency, 2.0f, 0.07f);

    // From an amplitude of about 1.0 towards 0.5 over 1 s, one frame moves it by about 0.5 / 30,
    // to roughly 0.983.
    rig_->StartShake(0.5f, 1.0f, 1.0f);
    Frame();
    // Linear from where the first stopped: one frame in, within one frame's step of it.
    EXPECT_NEAR(Noise().AmplitudeGain(), amplitude + (0.5f - amplitude) / 30.0f, 0.01f);
    // Longer than either shake. Had the first one gone on, it would have been driving the gains
    // towards 2 and 3 in the meantime; the exact end values show that only the second wrote them.
    Run(1.5f);
    EXPECT_FLOAT_EQ(Noise().AmplitudeGain(), 0.5f);
    EXPECT_FLOAT_EQ(Noise().FrequencyGain(), 1.0f);
}

TEST_F(CameraMgrTest, TheDeathTintCallsBackOnceAfterItsTimeOfGameTimeAndStaysUntilReset)
{
    // Half speed separates game time from real time: the frames still run in real time, but the
    // tint advances by half of each.
    engine::Time::SetTimeScale(0.5f);
    int called = 0;
    rig_->OnDeath([&called] { ++called; });
    EXPECT_TRUE(Grade().active);
    EXPECT_TRUE(rig_->IsUpdatingColorAdjustment());

    // The tint lasts 0.5 s of game time: 1 s of real time at half speed.
    Run(0.9f);
    EXPECT_EQ(called, 0);
    EXPECT_LT(Grade().saturation, 0.0f);
    EXPECT_GT(Grade().saturation, -80.0f);
    Run(0.2f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(rig_->IsUpdatingColorAdjustment());
    EXPECT_FLOAT_EQ(Grade().saturation, -80.0f);
    EXPECT_EQ(Grade().colorFilter, battletest::Hex("#A8403A"));

    // The finished tint neither calls back again nor clears itself; the grade stays on until
    // ResetPostprocessing, which takes effect only once the services are installed.
    Run(2.0f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Grade().active);
    Tarnwood::BattleServices::Get().ResetPostprocessing(); // no services installed: nothing happens
    EXPECT_TRUE(Grade().active);
    Tarnwood::BattleServicesImpl::Install(*runtime_);
    Tarnwood::BattleServices::Get().ResetPostprocessing();
    EXPECT_FALSE(Grade().active);
}

// The callback still comes when the tint cannot be played, and it comes inside OnDeath itself, so
// whatever waits for the death to finish is not left hanging. The grade stays off and an error is
// logged.
TEST_F(CameraMgrTest, WithoutTheScopesNoiseTheDeathTintIsSkippedAndCallsBackAtOnce)
{
    engine::LogCapture log;
    // Destroyed at once rather than at the end of the frame, because OnDeath follows without a
    // frame in between.
    engine::Object::DestroyImmediate(rig_->AimNoise());
    int called = 0;
    rig_->OnDeath([&called] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(Grade().active);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "death tint"));
}

// The same tint reached through the services: it starts at once but calls back only later. Here
// the time scale is left alone, so 0.6 s of frames is enough for its 0.5 s.
TEST_F(CameraMgrTest, TheBattlesServicesPlayTheDeathTintOnTheRig)
{
    Tarnwood::BattleServicesImpl::Install(*runtime_);
    int called = 0;
    Tarnwood::BattleServices::Get().OnDeath([&called] { ++called; });
    EXPECT_TRUE(Grade().active);
    EXPECT_EQ(called, 0);
    Run(0.6f);
    EXPECT_EQ(called, 1);
}

TEST_F(CameraMgrTest, TheRestOfTheRigEditsTheMainCamerasStackAndMaskAndResetsTheViews)
{
    engine::Camera* main = rig_->MainCamera();
    auto overlay = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Camera>(); };
    engine::Camera* a = overlay("A");
    engine::Camera* b = overlay("B");
    engine::Camera* c = overlay("C");
    // The stack is A, C; inserting B at 1 makes it A, B, C. The insert at 7 must leave those three
    // as they are. Removing A then brings B to the front.
    rig_->AddCamera(a);
    rig_->AddCamera(c);
    rig_->InsertCamera(1, b);
    rig_->InsertCamera(7, b); // outside the stack: refused
    ASSERT_EQ(main->CameraStack().size(), 3u);
    EXPECT_EQ(main->CameraStack()[1].Get(), b);
    rig_->RemoveCamera(a);
    EXPECT_EQ(main->CameraStack().front().Get(), b);
    rig_->Clear();
    EXPECT_TRUE(main->CameraStack().empty());

    // Starts from an empty mask so that the result holds just the layers added. Layer 31 is the
    // sign bit of an int, which is why the expected value is put together unsigned and then cast.
    main->SetCullingMask(0);
    rig_->AddCullingMask(3);
    rig_->AddCullingMask(31);
    rig_->AddCullingMask(32 + 5); // wraps to layer 5
    EXPECT_EQ(main->CullingMask(), static_cast<int>((1u << 3) | (1u << 31) | (1u << 5)));
    // Taking the top layer out leaves the other two bits alone: 8 + 32 = 40.
    rig_->RemoveCullingMask(31);
    EXPECT_EQ(main->CullingMask(), (1 << 3) | (1 << 5));

    rig_->SwitchCam(GameCameraType::ThirdPerson, {}, 0.2f);
    // Resetting also forgets the current view, the watcher and the follow targets. With the view
    // at None, a later switch to the same third-person view is no longer ignored, but the views
    // need a target again first.
    rig_->ResetCams();
    EXPECT_EQ(rig_->CurrentCamType(), GameCameraType::None);
    EXPECT_FALSE(rig_->HasBlendWatcher());
    for (GameCameraType type :
         {GameCameraType::FirstPerson, GameCameraType::ThirdPerson, GameCameraType::Aim, GameCameraType::EnemyView}) {
        EXPECT_FALSE(rig_->CameraOf(type)->GetGameObject()->ActiveSelf()) << engine::EnumToString(type);
        EXPECT_EQ(rig_->CameraOf(type)->Follow(), nullptr) << engine::EnumToString(type);
    }
}

TEST_F(CameraMgrTest, TheLobbysRoleCameraRendersOnlyOnceItHasATexture)
{
    engine::Camera* role = nullptr;
    // Picks the rig's camera that is not the main one, inactive objects included; if there were
    // several, the last one found would be used.
    for (engine::Camera* camera : rig_->GetGameObject()->GetComponentsInChildren<engine::Camera>(true)) {
        role = camera != rig_->MainCamera() ? camera : role;
    }
    ASSERT_NE(role, nullptr);
    EXPECT_FALSE(role->Enabled());
    auto texture = std::make_shared<engine::RenderTexture>(256, 256);
    // The texture works as the switch: giving one enables the camera and makes it the target, and
    // giving null turns the camera off again.
    rig_->SetMainPageRoleCameraPos(texture);
    EXPECT_TRUE(role->Enabled());
    EXPECT_EQ(role->TargetTexture(), texture);
    rig_->SetMainPageRoleCameraPos(nullptr);
    EXPECT_FALSE(role->Enabled());
}

// Deliberately makes no rig, so that the test below gets the empty one that the singleton creates
// for itself.
class BareRigTest : public battletest::BattleViewTest
{};

TEST_F(BareRigTest, ARigWithoutItsPartsCallsBackAtOnceOnDeathAndLogsEachMissingPartOnce)
{
    engine::LogCapture log;
    // No rig in the scene: the singleton makes an empty one.
    CameraMgr* rig = CameraMgr::Instance();
    ASSERT_NE(rig, nullptr);
    Tarnwood::BattleServicesImpl::Install(*runtime_);

    int called = 0;
    // With no parts to play the tint on, the callback must come before OnDeath returns, just as
    // when only the noise is lacking.
    Tarnwood::BattleServices::Get().OnDeath([&called] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "death tint"));

    // Two shakes for the one warning counted below. The view switches and the null eyes after them
    // check that the rig's other calls can be made on an empty rig, and the frames that follow let
    // anything they started run.
    rig->StartShake(1.0f, 1.0f, 0.5f);
    rig->StartShake(2.0f, 1.0f, 0.5f);
    rig->SwitchCam(GameCameraType::Aim, {}, 0.2f);
    rig->SwitchCam(GameCameraType::FirstPerson, {}, 0.2f);
    rig->ShowFirstPersonCam(nullptr);
    Run(0.5f);
    // Only warnings that name StartShake are counted, so those about other parts do not disturb
    // the result.
    size_t shake = 0;
    for (const std::string& line : log.Texts(engine::LogLevel::Warning)) {
        shake += line.find("StartShake") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(shake, 1u);
}

} // namespace
