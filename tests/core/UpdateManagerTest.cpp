/*
 * Steps a runtime by chosen amounts and checks in which frame, and in which order, timers and
 * update listeners call back. Tests start entries through the `Extension` helpers, which register
 * them with the manager and return handles. The manager walks its entries as the runtime steps,
 * and ended ones go back to a pool from which later ones are served. A handle can therefore
 * outlive its entry, and several tests check that it then reads as empty and does no harm. The
 * pool is shared by the whole process, so the fixture empties it around each test.
 */
#include "core/update/UpdateManager.h"
#include "core/update/Extension.h"
#include "core/update/ObjectPoolManager.h"

#include "engine/base/Log.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ArcadeFramework::Extension;
using ArcadeFramework::ObjectPoolManager;
using ArcadeFramework::TimerEvent;
using ArcadeFramework::TimerEventHandle;
using ArcadeFramework::UpdateEventHandle;
using ArcadeFramework::UpdateManager;
using ArcadeFramework::UpdaterType;

// Only its type matters: an entry started without a name takes this type's name, without the
// namespace.
struct Owner
{};

class UpdateManagerTest : public ::testing::Test
{
protected:
    // The entry pool lives for the process; each test starts with an empty one.
    void SetUp() override { ObjectPoolManager::Release(); }
    void TearDown() override { ObjectPoolManager::Release(); }

    // Dereferences the instance unchecked, so it must not be called once the manager has been
    // released.
    UpdateManager& Manager() { return *UpdateManager::Instance(); }
    TimerEventHandle Timer(float interval, int repeats, engine::Action<> repeat, engine::Action<> complete,
                           bool unscaled = false)
    {
        // The callbacks are moved on, and timers follow the scaled time unless a test asks
        // otherwise.
        return Extension::StartTimer(&owner, interval, repeats, std::move(repeat), std::move(complete), unscaled);
    }

    engine::Runtime runtime;
    Owner owner;
};

TEST_F(UpdateManagerTest, OneShotCompletesOnTheFrameAfterTheIntervalIsReached)
{
    int done = 0;
    // Two steps of 0.25 reach 0.5 exactly, as both are exact in binary. The repeat falls in the
    // second frame and the completion in the third, so the timer still counts as running in
    // between.
    TimerEventHandle timer = Timer(
        0.5f, 1, nullptr, [&] { ++done; }, true);
    EXPECT_EQ(timer->Name(), "Owner");
    runtime.Step(0.25f);
    runtime.Step(0.25f); // 0.5 s reached: the one repeat
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Manager().TimerCount(), 1u);
    runtime.Step(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Manager().TimerCount(), 0u);
    EXPECT_FALSE(timer);
    runtime.StepFrames(3, 0.25f);
    EXPECT_EQ(done, 1);
}

TEST_F(UpdateManagerTest, RepeatsSeeTheCountBeforeTheirOwnAndCompletionFollowsNextFrame)
{
    std::vector<float> seen;
    std::vector<std::string> order;
    TimerEventHandle timer;
    // The callback reads `timer` by reference. That works because no callback runs before the
    // first step, and by then the handle has been assigned.
    timer = Timer(
        0.5f, 3,
        [&] {
            seen.push_back(timer->CurrentRepeat());
            order.push_back("repeat@" + std::to_string(engine::Time::FrameCount()));
        },
        [&] { order.push_back("complete@" + std::to_string(engine::Time::FrameCount())); });
    runtime.StepFrames(7, 0.25f);
    // The counter goes up after the callback, so the three repeats see 0, 1 and 2. At 0.25 a frame
    // they fall in frames 2, 4 and 6, and the completion has frame 7 to itself.
    EXPECT_EQ(seen, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(order, (std::vector<std::string>{"repeat@2", "repeat@4", "repeat@6", "complete@7"}));
}

TEST_F(UpdateManagerTest, EndlessTimerStopsAtForceEndEvenWithinTheSameFrame)
{
    int older = 0;
    // Zero repeats means no end of its own. Both callbacks raise the same counter, so a completion
    // called by `ForceEnd` would show up as a sixth count.
    TimerEventHandle endless = Timer(
        0.1f, 0, [&] { ++older; }, [&] { ++older; });
    TimerEventHandle stopper;
    int stops = 0;
    runtime.StepFrames(5, 0.1f);
    EXPECT_EQ(older, 5);
    // Started later, so it ticks first in the frame where both are due, and ends the older one before it runs.
    stopper = Timer(
        0.1f, 1,
        [&] {
            ++stops;
            endless.ForceEnd();
        },
        nullptr);
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(older, 5);
    EXPECT_FALSE(endless);
}

TEST_F(UpdateManagerTest, ScaledTimersStopAtTimeScaleZeroAndUnscaledOnesGoOn)
{
    int scaled = 0;
    int unscaled = 0;
    Timer(
        0.2f, 0, [&] { ++scaled; }, nullptr, false);
    Timer(
        0.2f, 0, [&] { ++unscaled; }, nullptr, true);
    // At scale 0 the four frames add 0.4 s of unscaled time, which is two intervals, and nothing
    // to the scaled timer. The two frames after it then give the scaled one its first 0.2 s.
    engine::Time::SetTimeScale(0.0f);
    runtime.StepFrames(4, 0.1f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 2);
    engine::Time::SetTimeScale(1.0f);
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(UpdateManagerTest, ALongFrameFiresOneRepeatAndDropsTheExcess)
{
    int repeats = 0;
    Timer(
        0.1f, 0, [&] { ++repeats; }, nullptr, true);
    // 0.25 s holds two full intervals, yet only one repeat fires and the remaining 0.15 is
    // dropped. Were it kept, the next step of 0.05 would already fire again.
    runtime.Step(0.25f);
    EXPECT_EQ(repeats, 1);
    runtime.Step(0.05f); // restarted from 0, not from 0.15
    EXPECT_EQ(repeats, 1);
    runtime.Step(0.05f);
    EXPECT_EQ(repeats, 2);
}

TEST_F(UpdateManagerTest, TimersDueInTheSameFrameRunNewestFirst)
{
    std::vector<std::string> order;
    Timer(
        0.1f, 1, [&] { order.push_back("first"); }, nullptr);
    Timer(
        0.1f, 1, [&] { order.push_back("second"); }, nullptr);
    Timer(
        0.1f, 1, [&] { order.push_back("third"); }, nullptr);
    // All three come due in this one step. The list is walked from its end, which is why the last
    // one started runs first.
    runtime.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(UpdateManagerTest, ListenerRunsUntilItsConditionHoldsThenEndsOnce)
{
    int asked = 0;
    int updates = 0;
    int ends = 0;
    // The condition is asked before the update in each frame. It is false for calls 1 to 3, giving
    // three updates; call 4 makes it true, and that frame runs the end action in place of an
    // update.
    UpdateEventHandle listener = Extension::AddUpdateListener(
        &owner, UpdaterType::Update, [&] { return ++asked > 3; }, [&] { ++updates; }, [&] { ++ends; });
    EXPECT_EQ(listener->Name(), "Owner");
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ends, 0);
    runtime.Step(0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Manager().UpdateListenerCount(), 0u);
    EXPECT_FALSE(listener);

    int actions = 0;
    // Without a condition the entry is dropped on its first frame and neither action runs, not
    // even the end action.
    Extension::AddUpdateListener(
        &owner, UpdaterType::Update, nullptr, [&] { ++actions; }, [&] { ++actions; }, "named");
    runtime.Step(0.1f);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Manager().UpdateListenerCount(), 0u);
}

TEST_F(UpdateManagerTest, LateFixedAndAfterCameraListenersRunInTheirPasses)
{
    std::vector<std::string> passes;
    // A frame of 0.1 holds two fixed steps of 0.05, hence "fixed" twice. The listeners are added
    // in an order unlike the expected one, so it is the passes that decide, not the registration.
    engine::Time::SetFixedDeltaTime(0.05f);
    Extension::AddUpdateListener(
        &owner, UpdaterType::AfterCamera, [] { return false; }, [&] { passes.push_back("after camera"); }, nullptr);
    Extension::AddUpdateListener(
        &owner, UpdaterType::LateUpdate, [] { return false; }, [&] { passes.push_back("late"); }, nullptr);
    Extension::AddUpdateListener(
        &owner, UpdaterType::FixedUpdate, [] { return false; }, [&] { passes.push_back("fixed"); }, nullptr);
    Extension::AddUpdateListener(
        &owner, UpdaterType::Update, [] { return false; }, [&] { passes.push_back("update"); }, nullptr);
    // Stands for the camera rig, which moves the cameras in its phase; the renderer draws after it.
    runtime.AddSystem(
        engine::FramePhase::CameraBrain, [&] { passes.push_back("camera"); }, engine::CameraSystem::kUpdateOrder);
    runtime.AddSystem(engine::FramePhase::Render, [&] { passes.push_back("render"); });
    runtime.Step(0.1f);
    EXPECT_EQ(passes,
              (std::vector<std::string>{"fixed", "fixed", "update", "late", "camera", "after camera", "render"}));
}

TEST_F(UpdateManagerTest, ATimerStartedByAListenerRunsInTheSameFrame)
{
    int fired = 0;
    bool started = false;
    // The timer has an interval of 0 and is due at once. It fires within the single step only
    // because the timers are walked after this listener pass.
    Extension::AddUpdateListener(
        &owner, UpdaterType::Update, [&] { return started; },
        [&] {
            started = true;
            Timer(
                0.0f, 1, [&] { ++fired; }, nullptr);
        },
        nullptr);
    runtime.Step(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(UpdateManagerTest, AStaleHandleDoesNotTouchTheTimerThatReusesItsEntry)
{
    TimerEventHandle first = Timer(0.1f, 1, nullptr, nullptr);
    TimerEvent* entry = first.Get();
    // One frame for the repeat and one for the completion, after which the entry is back in the
    // pool.
    runtime.StepFrames(2, 0.1f);
    EXPECT_FALSE(first);
    std::shared_ptr<TimerEvent> pooled = ObjectPoolManager::Instance().GetObject<TimerEvent>();
    EXPECT_EQ(pooled.get(), entry);
    // The borrowed entry is moved back, so the test keeps no hold on it and the next timer can get
    // the same object.
    ObjectPoolManager::Instance().ReturnObject(std::move(pooled));

    int repeats = 0;
    TimerEventHandle second = Timer(
        0.1f, 0, [&] { ++repeats; }, nullptr);
    // Fatal on purpose: if the entry weren't reused, the checks on the stale handle below would
    // prove nothing.
    ASSERT_EQ(second.Get(), entry);
    // Each call through the old handle has to be ignored, although it leads to the very object the
    // second timer lives in.
    first.SetPause(true);
    first.ForceEnd();
    Manager().RemoveTimerEvent(first);
    EXPECT_FALSE(first.Enable());
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(repeats, 3);
    EXPECT_TRUE(second.Enable());
    EXPECT_FALSE(second.Pause());

    // The same for listeners: without a condition this one ends in a single frame, and destroying
    // it later must leave the next listener running.
    UpdateEventHandle listener = Extension::AddUpdateListener(&owner, UpdaterType::Update, nullptr, nullptr, nullptr);
    runtime.Step(0.1f);
    int updates = 0;
    UpdateEventHandle reused = Extension::AddUpdateListener(
        &owner, UpdaterType::Update, [] { return false; }, [&] { ++updates; }, nullptr);
    listener.Destroy();
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(updates, 2);
}

TEST_F(UpdateManagerTest, PauseFreezesATimer)
{
    int repeats = 0;
    TimerEventHandle timer = Timer(
        0.1f, 0, [&] { ++repeats; }, nullptr);
    timer.SetPause(true);
    // Each of these frames is a full interval long, so a timer that ran on would have fired three
    // times.
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(repeats, 0);
    timer.SetPause(false);
    runtime.Step(0.1f);
    EXPECT_EQ(repeats, 1);
}

TEST_F(UpdateManagerTest, CallbacksMayEndOrRemoveEntriesWhileTheListIsWalked)
{
    std::vector<std::string> order;
    TimerEventHandle a;
    TimerEventHandle b;
    TimerEventHandle c;
    a = Timer(
        0.1f, 0, [&] { order.push_back("a"); }, nullptr);
    b = Timer(
        0.1f, 0, [&] { order.push_back("b"); }, nullptr);
    c = Timer(
        0.1f, 0,
        [&] {
            order.push_back("c");
            // The walk goes c, b, a. While c runs, the entry next in line is removed and c ends
            // itself, yet a must run exactly once: neither skipped as the list shrinks nor visited
            // twice.
            Manager().RemoveTimerEvent(b);
            c.ForceEnd(); // its own timer, from inside its callback
        },
        nullptr);
    runtime.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Manager().TimerCount(), 1u);
    runtime.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "a"}));
}

TEST_F(UpdateManagerTest, AThrowingCallbackLeavesTheRestOfTheWalkForTheNextFrame)
{
    engine::LogCapture capture;
    int older = 0;
    int calls = 0;
    Timer(
        0.1f, 0, [&] { ++older; }, nullptr);
    Timer(
        0.1f, 1,
        [&] {
            if (++calls == 1) {
                throw std::runtime_error("bad repeat");
            }
        },
        nullptr);
    // The newer timer throws first, so the older one isn't reached in this frame. The exception is
    // logged and doesn't leave `Step`, and both timers stay registered.
    runtime.Step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(Manager().TimerCount(), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "bad repeat"));
    // The repeat that threw was not counted, so it comes again.
    runtime.Step(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(older, 1);
}

TEST_F(UpdateManagerTest, NothingStartsOnceTheManagerIsGone)
{
    // Fetches the manager first, so that there is one to release. Afterwards `Instance()` stays
    // null instead of making another, and both ways to start an entry answer with an empty handle.
    Manager();
    UpdateManager::ReleaseInstance();
    runtime.Step(0.1f);
    EXPECT_EQ(UpdateManager::Instance(), nullptr);
    EXPECT_FALSE(Timer(0.1f, 1, nullptr, nullptr));
    EXPECT_FALSE(Extension::AddUpdateListener(&owner, UpdaterType::Update, nullptr, nullptr, nullptr));
}

} // namespace
