#include "core/runners/AsyncAction.h"
#include "core/runners/CoroutineTaskManager.h"
#include "core/runners/MainThreadTask.h"
#include "core/runners/MallowLoom.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using MallowFramework::Foundation::MainThreadTask;
using MallowFramework::Foundation::MallowLoom;
using namespace std::chrono_literals;

namespace {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Actions that hold their worker place until released, one at a time.
class Gate
{
public:
    engine::Action<> Blocker()
    {
        return [this] {
            ++started;
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return releases_ > 0; });
            --releases_;
            ++finished;
        };
    }
    void Release(int count)
    {
        {
            std::lock_guard lock(mutex_);
            releases_ += count;
        }
        opened_.notify_all();
    }
    std::atomic<int> started{0};
    std::atomic<int> finished{0};

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int releases_ = 0;
};

// Each limit is per runner: the ninth caller waits until one of eight running actions ends.
template <class Runner> void ExpectEightAtATime()
{
    Gate gate;
    for (int i = 0; i < 8; ++i) {
        Runner::RunAsync(gate.Blocker());
    }
    EXPECT_EQ(Runner::numThreads(), 8);
    std::atomic<bool> ninthQueued{false};
    std::thread caller([&] {
        Runner::RunAsync(gate.Blocker());
        ninthQueued = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ninthQueued) << "all eight places are taken";
    gate.Release(1);
    EXPECT_TRUE(WaitFor([&] { return ninthQueued.load(); }));
    caller.join();
    EXPECT_LE(Runner::numThreads(), 8);
    gate.Release(8);
    EXPECT_TRUE(WaitFor([&] { return gate.finished == 9 && Runner::numThreads() == 0; }));
}

class RunnersTest : public ::testing::Test
{
protected:
    RunnersTest()
    {
        engine::Clock::SetUtcNowOverride([this] { return now_; });
    }
    ~RunnersTest() override { engine::Clock::ClearOverride(); }

    void Advance(int milliseconds) { now_ = now_.AddMilliseconds(milliseconds); }

    engine::DateTime now_ = engine::DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    engine::Runtime runtime;
};

} // namespace

TEST_F(RunnersTest, AsyncActionRunsQueuedActionsInOrderAndDelayedOnesByTheWallClock)
{
    std::vector<std::string> ran;
    ASSERT_NE(AsyncAction::Instance(), nullptr);
    AsyncAction::QueueOnMainThread([&] { ran.push_back("a"); });
    AsyncAction::QueueOnMainThread([&] {
        ran.push_back("b");
        AsyncAction::QueueOnMainThread([&] { ran.push_back("queued by b"); });
    });
    AsyncAction::QueueOnMainThread([&] { ran.push_back("late"); }, 1500.0f);
    AsyncAction::QueueOnMainThread([&] { ran.push_back("overdue"); }, -10.0f);
    engine::Time::SetTimeScale(0.0f); // the wall clock goes on regardless
    runtime.Step(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "overdue"}));
    runtime.Step(0.1f);
    EXPECT_EQ(ran.back(), "queued by b") << "queued during a pass: the next frame";
    Advance(1499);
    runtime.Step(0.1f);
    EXPECT_EQ(ran.size(), 4u);
    Advance(1);
    runtime.Step(0.1f);
    EXPECT_EQ(ran.back(), "late");

    // A failing action ends the pass; the rest of its batch is dropped and the failure logged.
    engine::LogCapture log;
    ran.clear();
    AsyncAction::QueueOnMainThread([] { throw std::runtime_error("broken action"); });
    AsyncAction::QueueOnMainThread([&] { ran.push_back("dropped"); });
    runtime.StepFrames(2, 0.1f);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);
}

TEST_F(RunnersTest, AsyncActionRunsEightWorkersAtATimeAndLogsAFailingOne)
{
    ExpectEightAtATime<AsyncAction>();
    engine::LogCapture log;
    AsyncAction::RunAsync([] { throw std::runtime_error("worker broke"); });
    ASSERT_TRUE(WaitFor([&] { return !log.Texts(engine::LogLevel::Error).empty(); }));
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("worker broke"), std::string::npos);
    EXPECT_TRUE(WaitFor([] { return AsyncAction::numThreads() == 0; })) << "the place is given back";
}

TEST_F(RunnersTest, MallowLoomDelaysInGameTimeAndDropsActionsOnceItsRunnerIsGone)
{
    std::vector<std::string> ran;
    MallowLoom::QueueOnMainThread([&] { ran.push_back("now"); });
    ASSERT_NE(MallowLoom::Current(), nullptr);
    EXPECT_NE(engine::GameObject::Find("MallowLoom"), nullptr);
    engine::Time::SetTimeScale(0.0f);
    MallowLoom::QueueOnMainThread([&] { ran.push_back("two seconds"); }, 2.0f);
    runtime.StepFrames(100, 0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"now"}) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);
    runtime.StepFrames(19, 0.1f);
    EXPECT_EQ(ran.size(), 1u);
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(ran.back(), "two seconds");

    // Queued from a worker: runs on the main thread.
    std::thread::id ranOn;
    std::thread([&] { MallowLoom::QueueOnMainThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
    runtime.Step(0.1f);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    ExpectEightAtATime<MallowLoom>();

    engine::LogCapture log;
    MallowLoom::Current()->SetEnabled(false);
    EXPECT_EQ(MallowLoom::Current(), nullptr) << "not made again";
    MallowLoom::QueueOnMainThread([&] { ran.push_back("no runner"); });
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(ran.back(), "two seconds");
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    std::atomic<bool> workerRan{false};
    MallowLoom::RunAsync([&] { workerRan = true; });
    EXPECT_TRUE(WaitFor([&] { return workerRan.load(); })) << "workers need no runner";
    MallowLoom::RunAsync([] { throw std::runtime_error("loom worker broke"); });
    EXPECT_TRUE(WaitFor([&] { return log.Texts(engine::LogLevel::Error).size() == 1; }));
}

TEST_F(RunnersTest, MainThreadTaskRunsWorkersRoutinesAndReleasesTheirWaiters)
{
    MainThreadTask::Init();
    EXPECT_TRUE(MainThreadTask::IsMainThread());
    std::atomic<bool> running{true};
    // The main thread keeps stepping frames while workers wait.
    auto pump = [&](const std::function<bool()>& done) {
        while (!done() && running) {
            runtime.Step(0.1f);
            std::this_thread::sleep_for(1ms);
        }
    };

    int steps = 0;
    auto twoFrames = [&]() -> engine::Coroutine {
        ++steps;
        co_await engine::NextFrame();
        ++steps;
        co_await engine::NextFrame();
        ++steps;
    };
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        EXPECT_FALSE(MainThreadTask::IsMainThread());
        MainThreadTask::RunUntilFinish(twoFrames());
        returned = true;
    });
    pump([&] { return returned.load(); });
    worker.join();
    EXPECT_EQ(steps, 3) << "the waiter returns once the routine has ended";

    // A failing routine still releases its waiter; its failure reaches the log.
    engine::LogCapture log;
    auto failing = []() -> engine::Coroutine {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    };
    returned = false;
    worker = std::thread([&] {
        MainThreadTask::RunUntilFinish(failing());
        returned = true;
    });
    pump([&] { return returned.load(); });
    worker.join();
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);

    // Cancelled, and released by the component stopping.
    MainThreadTask::Flag cancel;
    auto forever = []() -> engine::Coroutine {
        for (;;) {
            co_await engine::NextFrame();
        }
    };
    returned = false;
    worker = std::thread([&] {
        MainThreadTask::RunUntilFinish(forever(), &cancel);
        returned = true;
    });
    runtime.StepFrames(3, 0.1f);
    cancel.Set();
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    worker.join();
    returned = false;
    worker = std::thread([&] {
        MainThreadTask::RunUntilFinish(forever());
        returned = true;
    });
    runtime.StepFrames(3, 0.1f);
    engine::GameObject::Find("MainThreadTask")->GetComponent<MainThreadTask>()->SetEnabled(false);
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    worker.join();

    // On the main thread it would wait for itself.
    engine::GameObject::Find("MainThreadTask")->GetComponent<MainThreadTask>()->SetEnabled(true);
    bool ran = false;
    const auto start = std::chrono::steady_clock::now();
    MainThreadTask::RunUntilFinish([&] { ran = true; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    runtime.Step(0.1f);
    EXPECT_TRUE(ran) << "the routine still runs";
    running = false;
}

TEST_F(RunnersTest, TasksPauseResumeStopAndReportHowTheyEnded)
{
    std::vector<std::string> seen;
    auto counter = [&]() -> engine::Coroutine {
        for (int i = 1; i <= 3; ++i) {
            seen.push_back("step " + std::to_string(i));
            co_await engine::NextFrame();
        }
    };
    std::vector<bool> endings;
    auto record = [&](bool manual) { endings.push_back(manual); };

    // Paused before its first step: it stays at the start until resumed.
    CoroutineTask paused(counter(), false);
    paused.Finished.Add(record);
    paused.Pause();
    paused.Start();
    runtime.StepFrames(4, 0.1f);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(paused.Running());
    paused.Resume();
    runtime.StepFrames(5, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 1", "step 2", "step 3"}));
    EXPECT_EQ(endings, std::vector<bool>{false});
    EXPECT_FALSE(paused.Running());

    // Stopped while paused: ends at the next frame, manually; started again it goes on where it stood.
    seen.clear();
    endings.clear();
    CoroutineTask stopped(counter(), true);
    stopped.Finished.Add(record);
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 1", "step 2"}));
    stopped.Pause();
    stopped.Stop();
    runtime.Step(0.1f);
    EXPECT_EQ(endings, std::vector<bool>{true});
    stopped.Resume();
    stopped.Start();
    runtime.StepFrames(4, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 1", "step 2", "step 3"}));
    EXPECT_EQ(endings, (std::vector<bool>{true, true})) << "a stopped task keeps reporting a manual end";

    // A routine without steps ends in the frame after the start.
    endings.clear();
    auto empty = []() -> engine::Coroutine { co_return; };
    CoroutineTask quick(empty(), true);
    quick.Finished.Add(record);
    EXPECT_TRUE(endings.empty());
    runtime.Step(0.1f);
    EXPECT_EQ(endings, std::vector<bool>{false});
    EXPECT_NE(engine::GameObject::Find("CoroutineTaskManager"), nullptr);
}
