// The curve movers (line and ballistic arc, still and moving targets), touch-driven walking of a character capsule
// and the curve-setting asset.

#include "core/input/InputManager.h"
#include "core/input/PlayerTouch.h"
#include "core/input/UIPointerHooks.h"
#include "core/movers/CurveMoveSettings.h"
#include "core/movers/LineMove.h"
#include "core/movers/ParabolaMove.h"
#include "core/movers/PlayerMove.h"

#include "engine/base/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using ArcadeFramework::LineMove;
using ArcadeFramework::ParabolaMove;
using engine::Vector3;

class CurveMoveTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime.Quit(); }

    engine::Transform* Mover(const Vector3& position)
    {
        engine::GameObject* go = engine::GameObject::Create("Mover");
        go->GetTransform()->SetPosition(position);
        return go->GetTransform();
    }

    engine::Runtime runtime;
};

} // namespace

TEST_F(CurveMoveTest, ALineMoveArrivesExactlyOnTheStepThatCompletesItsTime)
{
    struct Case
    {
        float dt;
        int arrivalStep;
    };
    for (const Case c : {Case{0.25f, 10}, Case{0.125f, 20}, Case{0.0625f, 40}}) {
        engine::Transform* self = Mover({0, 0, 0});
        LineMove move;
        move.Init(self);
        int step = 0;
        bool arrived = false;
        while (!arrived && step < 100) {
            runtime.Step(c.dt);
            arrived = move.MoveToTarget({0, 0, 25});
            ++step;
            if (!arrived && step == c.arrivalStep / 2) {
                EXPECT_NEAR(self->Position().z, 10.0f * c.dt * step, 1e-3f) << "speed 10 along the line";
            }
        }
        EXPECT_EQ(step, c.arrivalStep) << "dt " << c.dt;
        EXPECT_TRUE(self->Position().Equals(Vector3(0, 0, 25))) << "placed exactly on the target";
        EXPECT_FALSE(move.IsMoving());
    }
}

TEST_F(CurveMoveTest, ALineMoveTowardsItsOwnPlaceArrivesAtOnce)
{
    engine::Transform* self = Mover({3, 1, 2});
    LineMove move;
    move.Init(self);
    runtime.Step(0.1f);
    EXPECT_TRUE(move.MoveToTarget({3, 1, 2}));
    EXPECT_TRUE(self->Position().Equals(Vector3(3, 1, 2)));
}

TEST_F(CurveMoveTest, AMovingTargetDragsTheMoverAlongAndTheArrivalTimeHolds)
{
    engine::Transform* self = Mover({0, 0, 0});
    LineMove line;
    line.Init(self);
    Vector3 target(0, 0, 10);
    int step = 0;
    bool arrived = false;
    while (!arrived && step < 100) {
        runtime.Step(0.125f);
        arrived = line.MoveToTarget(target);
        ++step;
        if (!arrived) {
            target.x += 0.625f; // the target walks sideways at 5 units a second
        }
    }
    EXPECT_EQ(step, 8) << "1 s for the 10 units it was away at the start";
    EXPECT_TRUE(self->Position().Equals(target));

    // The next call starts a new throw from where the mover stands.
    engine::Transform* ball = Mover({0, 0, 0});
    ParabolaMove arc;
    arc.Init(ball);
    Vector3 goal(10, 0, 0);
    float lastDistance = 1e9f;
    step = 0;
    arrived = false;
    while (!arrived && step < 200) {
        runtime.Step(0.02f);
        goal.z += 0.04f;
        arrived = arc.MoveToTarget(goal);
        ++step;
        const Vector3 flat(ball->Position().x - goal.x, 0, ball->Position().z - goal.z);
        EXPECT_LE(flat.Magnitude(), lastDistance + 1e-4f) << "the arc keeps closing on the moving target";
        lastDistance = flat.Magnitude();
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(ball->Position().Equals(goal));
    runtime.Step(0.02f);
    EXPECT_FALSE(arc.MoveToTarget({20, 0, 0}));
    EXPECT_TRUE(arc.StartPos().Equals(goal)) << "a new throw starts where the last one landed";
}

TEST_F(CurveMoveTest, AParabolaRisesToItsApexAndLandsOnTheTarget)
{
    struct Case
    {
        float targetHeight;
        float totalTime; // sqrt(-2 h1 / g) + sqrt(-2 h2 / g)
        float apex;      // highest point above the start
    };
    const Case cases[] = {
        {0.0f, 2.0f * std::sqrt(0.2f), 1.0f},             // rise 1, fall 1
        {3.0f, std::sqrt(0.8f) + std::sqrt(0.2f), 4.0f},  // rise 4, fall 1
        {-3.0f, std::sqrt(0.2f) + std::sqrt(0.8f), 1.0f}, // rise 1, fall 4
    };
    for (const Case& c : cases) {
        engine::Transform* ball = Mover({0, 0, 0});
        ParabolaMove move;
        move.Init(ball);
        const Vector3 target(10, c.targetHeight, 0);
        float top = 0.0f;
        float elapsed = 0.0f;
        bool arrived = false;
        while (!arrived && elapsed < 5.0f) {
            runtime.Step(0.005f);
            arrived = move.MoveToTarget(target);
            elapsed += 0.005f;
            top = std::max(top, ball->Position().y);
            if (!arrived) {
                EXPECT_NEAR(move.TotalMoveTime(), c.totalTime, 1e-4f) << "target height " << c.targetHeight;
            }
        }
        EXPECT_TRUE(arrived);
        EXPECT_NEAR(elapsed, c.totalTime, 0.01f) << "target height " << c.targetHeight;
        EXPECT_NEAR(top, c.apex, 0.05f) << "target height " << c.targetHeight;
        EXPECT_TRUE(ball->Position().Equals(target));
    }
}

TEST_F(CurveMoveTest, AParabolaWithoutFlightTimeArrivesOnItsFirstStep)
{
    struct Case
    {
        float gravity;
        float dHeight;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{10.0f, 1.0f}, Case{-10.0f, 0.0f}}) {
        engine::Transform* ball = Mover({0, 0, 0});
        ParabolaMove move;
        move._gravity = c.gravity;
        move._dHeight = c.dHeight;
        move.Init(ball);
        runtime.Step(0.1f);
        EXPECT_TRUE(move.MoveToTarget({4, 0, 3})) << "gravity " << c.gravity << ", height " << c.dHeight;
        const Vector3 p = ball->Position();
        EXPECT_TRUE(p.Equals(Vector3(4, 0, 3))) << "no division by the zero time: " << p.x << ", " << p.z;
        EXPECT_TRUE(std::isfinite(move.Velocity().x) && std::isfinite(move.Velocity().y));
    }
}

TEST_F(CurveMoveTest, AMoverWithoutItsTransformLogsAndStaysPut)
{
    engine::LogCapture log;
    LineMove line;
    EXPECT_FALSE(line.MoveToTarget({1, 0, 0}));
    ParabolaMove arc;
    EXPECT_FALSE(arc.MoveToTarget({1, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(CurveMoveSettingsTest, TheAssetReadsEachSettingByItsKindAndListsTheKinds)
{
    EXPECT_EQ(ArcadeFramework::CurveMoveSettings::GetFilteredTypeList(),
              (std::vector<std::string>{"ArcadeFramework.LineMoveSetting", "ArcadeFramework.ParabolaMoveSetting"}));

    engine::LogCapture log;
    ArcadeFramework::CurveMoveSettings settings;
    // An unknown kind is an error of that entry only.
    EXPECT_FALSE(engine::json::FromJsonText(R"({"_curveMoveSettingDic": {
        "bullet": {"type": "ArcadeFramework.LineMoveSetting", "speed": 30},
        "grenade": {"type": "ArcadeFramework.ParabolaMoveSetting", "dHeight": 2.5, "gravity": -12},
        "odd": {"type": "ArcadeFramework.Teleport"}}})",
                                            settings, "CurveMoveSettings"));
    ASSERT_EQ(settings._curveMoveSettingDic.Count(), 3u);
    auto line = std::dynamic_pointer_cast<ArcadeFramework::LineMoveSetting>(settings._curveMoveSettingDic["bullet"]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->speed, 30.0f);
    auto arc =
        std::dynamic_pointer_cast<ArcadeFramework::ParabolaMoveSetting>(settings._curveMoveSettingDic["grenade"]);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->dHeight, 2.5f);
    EXPECT_EQ(arc->gravity, -12.0f);
    EXPECT_FALSE(settings._curveMoveSettingDic["odd"]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown curve-move setting type"));

    const std::string text = engine::json::ToJsonText(settings);
    ArcadeFramework::CurveMoveSettings again;
    ASSERT_TRUE(engine::json::FromJsonText(text, again, "round trip"));
    auto back = std::dynamic_pointer_cast<ArcadeFramework::ParabolaMoveSetting>(again._curveMoveSettingDic["grenade"]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gravity, -12.0f);
}

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A capsule standing on a floor, walked by scripted touches on the world route.
class PlayerMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::input::Reset();
        ArcadeFramework::UIPointerHooks::SetPointerOverUI({});
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->GetTransform()->SetPosition({0, 1.1f, 0});
        controller = body->AddComponent<engine::CharacterController>();
        engine::GameObject::Create("Touches")->AddComponent<ArcadeFramework::PlayerTouch>();
        move._characterController = controller;
        Frame();
    }
    void TearDown() override
    {
        move.Dispose();
        runtime.Quit();
        engine::input::Reset();
    }

    void Frame(std::function<void()> feed = nullptr)
    {
        if (feed) {
            feed();
        }
        engine::input::BeginFrame(kDt);
        runtime.Step(kDt);
        move.Move();
    }
    Vector3 Position() const { return controller->GetTransform()->Position(); }

    engine::Runtime runtime;
    engine::CharacterController* controller = nullptr;
    ArcadeFramework::PlayerMove move;
    int starts = 0;
    int ends = 0;
};

using engine::input::FeedTouch;
using engine::input::TouchEvent;

} // namespace

TEST_F(PlayerMoveTest, ADragWalksTheCapsuleTurningItTowardsTheDragUntilTheFingerLifts)
{
    move.Init([this] { ++starts; }, [this] { ++ends; });
    EXPECT_FALSE(move.IsMove());
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_NEAR(Position().z, 0.0f, 1e-4f) << "no walk before a touch";

    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    EXPECT_TRUE(move.IsMove());
    EXPECT_EQ(starts, 1);
    Frame([] { FeedTouch(0, TouchEvent::Move, 400, 300); }); // dragged right: face +x
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_TRUE(move.MoveDir().Equals(Vector3(100, 0, 0).Normalized() * 100.0f));
    EXPECT_GT(controller->GetTransform()->Forward().x, 0.99f) << "turned to face the drag";
    EXPECT_GT(Position().x, 5.0f) << "walked towards +x at 10 units a second";
    EXPECT_NEAR(Position().y, 1.1f, 0.15f) << "the capsule keeps to the floor";

    Frame([] { FeedTouch(0, TouchEvent::Up, 400, 300); });
    EXPECT_FALSE(move.IsMove());
    EXPECT_EQ(ends, 1);
    const Vector3 stopped = Position();
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_TRUE(Position() == stopped);

    // Disposed, touches no longer reach it.
    move.Dispose();
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    EXPECT_FALSE(move.IsMove());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ArcadeFramework::InputManager::Instance()->OnPlayerTouchBegin().Count(), 0u);
}

TEST_F(PlayerMoveTest, WithoutNeedStopTheCapsuleWalksFromInitAndALiftedFingerDoesNotStopIt)
{
    move._needStop = false;
    move.Init([this] { ++starts; }, [this] { ++ends; });
    EXPECT_TRUE(move.IsMove());
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    EXPECT_EQ(starts, 0) << "already walking: no second start";
    Frame([] { FeedTouch(0, TouchEvent::Up, 300, 300); });
    EXPECT_TRUE(move.IsMove());
    EXPECT_EQ(ends, 0);
    const float z = Position().z;
    Frame();
    EXPECT_NEAR(Position().z - z, 10.0f * kDt, 0.02f) << "walks on along its forward";
}
