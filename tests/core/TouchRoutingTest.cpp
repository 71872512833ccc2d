/*
 * Feeds made-up touches to the engine's input and checks which route reports them, the world's or
 * the UI's. Each frame takes the fed events in and then steps the runtime, where the two reader
 * components turn them into calls on the hubs. The fixture's listeners write those calls as text
 * into one log, and a test compares what has gathered there. The place where a touch begins picks
 * its route for its whole life. The last test puts the on-screen joystick behind the world route.
 * Input and hubs are reached through static calls, so tests reset or dispose of them around their
 * work.
 */
#include "core/input/InputManager.h"
#include "core/input/PlayerTouch.h"
#include "core/input/UIInputManager.h"
#include "core/input/UIPointerHooks.h"
#include "core/input/UITouch.h"
#include "core/input/VirtualRocker.h"
#include "core/input/VirtualRockerCtrl.h"

#include "engine/base/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ArcadeFramework::InputManager;
using ArcadeFramework::PlayerTouch;
using ArcadeFramework::UIInputManager;
using ArcadeFramework::UIPointerHooks;
using ArcadeFramework::UITouch;
using engine::input::FeedTouch;
using engine::input::TouchEvent;

// One step length for both the input frame and the runtime, so the two clocks agree.
constexpr float kDt = 1.0f / 30.0f;

// The screen's left strip (x below 100) is a button; everything else is world.
class TouchRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::input::Reset();
        UIPointerHooks::SetPointerOverUI([](engine::Vector2 p) { return p.x < 100.0f; });
        engine::GameObject* readers = engine::GameObject::Create("Readers");
        world = readers->AddComponent<PlayerTouch>();
        ui = readers->AddComponent<UITouch>();
        // The world hub has a stay event that is listened to as well, while the UI hub gets four
        // listeners. The log keeps the routes apart by the "ui " prefix.
        Listen(InputManager::Instance()->OnPlayerTouchBegin(), "begin");
        Listen(InputManager::Instance()->OnPlayerTouchMove(), "move");
        Listen(InputManager::Instance()->OnPlayerTouchMovePos(), "movePos");
        Listen(InputManager::Instance()->OnPlayerTouchEnd(), "end");
        Listen(InputManager::Instance()->OnPlayerTouchStay(), "stay");
        Listen(UIInputManager::Instance()->OnPlayerTouchBegin(), "ui begin");
        Listen(UIInputManager::Instance()->OnPlayerTouchMove(), "ui move");
        Listen(UIInputManager::Instance()->OnPlayerTouchMovePos(), "ui movePos");
        Listen(UIInputManager::Instance()->OnPlayerTouchEnd(), "ui end");
        Frame(); // the readers start
    }
    void TearDown() override { engine::input::Reset(); }

    void Listen(ArcadeFramework::PlayerInputHandler& handler, std::string name)
    {
        // The name is captured by value because the listener runs long after `Listen` has
        // returned. Coordinates are cut to whole numbers, so the tests feed whole positions.
        handler.AddListener([this, name](engine::Vector2 v) {
            log.push_back(name + " " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
        });
    }

    void Frame(std::function<void()> feed = nullptr)
    {
        // The order matters: events are fed first, `BeginFrame` then opens the input frame with
        // them, and the step lets the readers see them. Without a feed the frame passes with the
        // fingers at rest.
        if (feed) {
            feed();
        }
        engine::input::BeginFrame(kDt);
        runtime.Step(kDt);
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // The swap empties the log, so each call returns only what happened since the one before.
        out.swap(log);
        return out;
    }

    engine::Runtime runtime;
    PlayerTouch* world = nullptr;
    UITouch* ui = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchRoutingTest, ADragOverTheWorldGoesToTheWorldRoute)
{
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    Frame([] { FeedTouch(0, TouchEvent::Move, 320, 310); });
    Frame([] { FeedTouch(0, TouchEvent::Move, 340, 330); });
    Frame();
    Frame([] { FeedTouch(0, TouchEvent::Up, 340, 330); });
    Frame();
    // "move" carries the offset from where the touch began, "movePos" the position. The second
    // move is (340, 330) - (300, 300) = 40,30; measured from the previous frame it would be 20,20.
    // The frame without a feed gives the stay, and the one after the end adds nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin 300,300", "move 20,10", "movePos 320,310", "move 40,30",
                                                "movePos 340,330", "stay 340,330", "end 340,330"}));
}

TEST_F(TouchRoutingTest, ADragFromAButtonGoesToTheUIRouteAndOnlyStaysReachTheWorld)
{
    Frame([] { FeedTouch(0, TouchEvent::Down, 50, 300); });
    Frame([] { FeedTouch(0, TouchEvent::Move, 150, 320); });
    Frame();
    Frame([] { FeedTouch(0, TouchEvent::Up, 160, 330); });
    Frame();
    // The finger leaves the strip at x = 150 and stays on the UI route, as the route was settled
    // at the begin. Here "ui move" carries the position, not the offset of 100,20, and "ui
    // movePos" doesn't fire at all.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"ui begin 50,300", "ui move 150,320", "stay 150,320", "ui end 160,330"}));
}

TEST_F(TouchRoutingTest, NothingIsRoutedWhileTwoFingersAreDown)
{
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    EXPECT_EQ(Take(), std::vector<std::string>{"begin 300,300"});
    Frame([] { FeedTouch(1, TouchEvent::Down, 500, 500); });
    Frame([] {
        FeedTouch(0, TouchEvent::Move, 310, 300);
        FeedTouch(1, TouchEvent::Move, 510, 500);
    });
    Frame([] { FeedTouch(0, TouchEvent::Up, 310, 300); }); // ends while the second finger is down
    EXPECT_TRUE(Take().empty());
    // Both fingers lift at once: the open begin still gets its end when the screen is clear.
    Frame([] { FeedTouch(1, TouchEvent::Move, 520, 500); });
    // What the remaining finger reports on its own is left open: it is taken and dropped, here and
    // after the next touch, so the checks below start from an empty log.
    Take();
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    Take();
    Frame([] {
        FeedTouch(0, TouchEvent::Up, 300, 300);
        FeedTouch(1, TouchEvent::Up, 520, 500);
    });
    // The frame in which both fingers lift reports nothing. The end follows one frame later, when
    // no finger is left.
    EXPECT_TRUE(Take().empty());
    Frame();
    const std::vector<std::string> events = Take();
    ASSERT_EQ(events.size(), 1u);
    // Only the leading "end " is checked, because the position is not part of what this test
    // promises.
    EXPECT_EQ(events[0].rfind("end ", 0), 0u);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TouchRoutingTest, ACancelledTouchEndsOnTheRouteThatSawItsBegin)
{
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    Frame([] { FeedTouch(0, TouchEvent::Cancel, 300, 300); });
    Frame();
    // A cancel is reported as an ordinary end, once, and the extra frame shows that no second one
    // follows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin 300,300", "end 300,300"}));

    Frame([] { FeedTouch(0, TouchEvent::Down, 40, 40); });
    // Losing focus names no finger and no position. The open touch still ends on the UI route, at
    // 40,40 where it was last seen.
    Frame([] { engine::input::FeedFocusLost(); });
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"ui begin 40,40", "ui end 40,40"}));
}

TEST_F(TouchRoutingTest, WithoutTurningMovesAreNotReported)
{
    world->_turnArround = false;
    ui->_turnArround = false;
    Frame([] { FeedTouch(0, TouchEvent::Down, 300, 300); });
    Frame([] { FeedTouch(0, TouchEvent::Move, 350, 300); });
    Frame([] { FeedTouch(0, TouchEvent::Up, 350, 300); });
    // With the flag off the drag is silent on both hubs, yet the position is still followed: the
    // end is at 350, not at the begin.
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin 300,300", "end 350,300"}));
}

TEST_F(TouchRoutingTest, DisposeEmptiesTheHubs)
{
    InputManager* hub = InputManager::Instance();
    hub->Dispose();
    EXPECT_EQ(hub->OnPlayerTouchBegin().Count() + hub->OnPlayerTouchMove().Count() +
                  hub->OnPlayerTouchMovePos().Count() + hub->OnPlayerTouchEnd().Count() +
                  hub->OnPlayerTouchStay().Count(),
              0u);
    UIInputManager* uiHub = UIInputManager::Instance();
    uiHub->Dispose();
    EXPECT_EQ(uiHub->OnPlayerTouchBegin().Count() + uiHub->OnPlayerTouchMove().Count() +
                  uiHub->OnPlayerTouchEnd().Count(),
              0u);
    // The one listener is the fixture's own from `SetUp`. The exact count also needs the hub to
    // have no listener left over from an earlier test.
    EXPECT_EQ(uiHub->OnPlayerTouchMovePos().Count(), 1u); // not cleared by the UI hub
}

TEST(VirtualRockerTest, TheJoystickFollowsTheWorldRouteInsideItsRadius)
{
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("core_rocker_assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "Prefabs/UI");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // resources are set up. The references are paths below the prefab's root. "Bottom" is 200
    // wide, and half of that is the radius of 100 expected further down.
    std::ofstream(assets / "Prefabs/UI/VirtualRocker.prefab.json") << R"({
        "name": "VirtualRocker", "rectTransform": {"anchors": "center", "sizeDelta": [300, 300]},
        "components": [{"type": "ArcadeFramework.VirtualRocker",
                        "fields": {"_bottom": {"ref": "Bottom"}, "_center": {"ref": "Bottom/Center"}}}],
        "children": [{"name": "Bottom", "rectTransform": {"anchors": "center", "sizeDelta": [200, 200]},
                      "children": [{"name": "Center", "rectTransform": {"anchors": "center", "sizeDelta": [80, 80]}}]}]
    })";
    engine::Runtime runtime;
    engine::SetupResources(runtime, assets);
    engine::input::Reset();
    engine::GameObject* root = engine::GameObject::CreateWithRectTransform("GameRoot");
    engine::GameObject::Create("Readers")->AddComponent<PlayerTouch>();

    // Drops a controller that an earlier test may have left, so that `Init` starts with a new one.
    ArcadeFramework::VirtualRockerCtrl::Release();
    InputManager::Instance()->Init(true, root->GetTransform());
    ArcadeFramework::VirtualRocker* rocker = ArcadeFramework::VirtualRockerCtrl::Instance().Rocker();
    ASSERT_NE(rocker, nullptr);
    EXPECT_FALSE(rocker->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(rocker->Radius(), 100.0f);

    auto frame = [&](std::function<void()> feed) {
        // Same order as the fixture's `Frame`, but the feed is called unchecked, so an idle frame
        // passes an empty lambda.
        feed();
        engine::input::BeginFrame(kDt);
        runtime.Step(kDt);
    };
    frame([] {});
    frame([] { FeedTouch(0, TouchEvent::Down, 300, 400); });
    EXPECT_TRUE(rocker->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rocker->_bottom->AnchoredPosition(), engine::Vector2(300, 400));
    frame([] { FeedTouch(0, TouchEvent::Move, 330, 440); });
    // The knob moves by the finger's offset from where it went down: (330, 440) - (300, 400) =
    // (30, 40), a length of 50 and well inside the radius.
    EXPECT_EQ(rocker->_center->AnchoredPosition(), engine::Vector2(30, 40));
    frame([] { FeedTouch(0, TouchEvent::Move, 600, 800); }); // far outside: kept on the rim
    // The offset is now (300, 400) with a length of 500, which is cut to 100. The tolerance allows
    // for rounding in the scaling.
    EXPECT_NEAR(rocker->_center->AnchoredPosition().Magnitude(), 100.0f, 1e-3f);
    frame([] { FeedTouch(0, TouchEvent::Up, 600, 800); });
    EXPECT_FALSE(rocker->GetGameObject()->ActiveSelf());

    // Disposing of the world hub also takes the joystick away, not just the listeners. The
    // controller is released after the last look at it, because asking for the instance needs one
    // to exist.
    InputManager::Instance()->Dispose();
    EXPECT_EQ(ArcadeFramework::VirtualRockerCtrl::Instance().Rocker(), nullptr);
    EXPECT_EQ(InputManager::Instance()->OnPlayerTouchBegin().Count(), 0u);
    ArcadeFramework::VirtualRockerCtrl::Release();
    engine::input::Reset();
    std::filesystem::remove_all(assets);
}

} // namespace
