/*
 * Two locked lists carry actions from the queuing threads to the per-frame pass, which moves what
 * is ready into a local list and calls it with no list lock held. An action can therefore queue
 * further actions without deadlocking, and an undelayed one queued that way waits for the next
 * pass. Worker actions bypass the lists: a WorkerLimit runs them and hands the text of a failure
 * to RunAction.
 */
#include "core/runners/AsyncAction.h"

#include "core/runners/WorkerLimit.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/resources/Registration.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

const auto kRegistration = engine::RegisterComponent<AsyncAction, engine::Behaviour>("AsyncAction");

// The lists of the one instance, each with its own lock. Never destroyed: pool threads may queue during exit.
struct Queues
{
    std::mutex actionsLock;
    std::vector<engine::Action<>> _actions;
    std::vector<engine::Action<>> _currentActions; // main thread only
    std::mutex delayedLock;
    std::vector<AsyncAction::DelayedQueueItem> _delayed;
    std::vector<AsyncAction::DelayedQueueItem> _currentDelayed; // main thread only
    WorkerLimit workers{AsyncAction::maxThreads};
};

Queues& TheQueues()
{
    // Initialization of a function-local static is thread-safe, so threads racing to be first
    // still share one object.
    static Queues* queues = new Queues();
    return *queues;
}

int64_t WallClockMilliseconds()
{
    // Integer division drops the part of a millisecond. Being wall-clock time, it moves when the
    // system clock is adjusted, and pending due times shift with it.
    return engine::Clock::UtcNow().Ticks() / engine::TimeSpan::TicksPerMillisecond;
}

} // namespace

void AsyncAction::QueueOnMainThread(engine::Action<> action)
{
    QueueOnMainThread(std::move(action), 0.0f);
}

void AsyncAction::QueueOnMainThread(engine::Action<> action, float time)
{
    // The pass needs the instance; only the main thread may make it.
    if (engine::MainThread::IsMainThread()) {
        Instance();
    }
    Queues& q = TheQueues();
    if (time != 0.0f) {
        std::lock_guard lock(q.delayedLock);
        // The cast cuts the fraction: at clock 1000 a delay of 250.9 falls due at 1250, and one of
        // 0.5 is due at once.
        q._delayed.push_back({WallClockMilliseconds() + static_cast<int64_t>(time), std::move(action)});
    } else {
        std::lock_guard lock(q.actionsLock);
        q._actions.push_back(std::move(action));
    }
}

void AsyncAction::RunAsync(engine::Action<> a)
{
    TheQueues().workers.Run(std::move(a), &AsyncAction::RunAction);
}

int AsyncAction::numThreads()
{
    return TheQueues().workers.Running();
}

void AsyncAction::RunAction(const std::string& failure)
{
    std::printf("%s\n", failure.c_str());
    std::fflush(stdout);
    engine::Log::Error("AsyncAction: a worker action failed: " + failure);
}

void AsyncAction::Update()
{
    Queues& q = TheQueues();
    {
        std::lock_guard lock(q.actionsLock);
        if (!q._actions.empty()) {
            q._currentActions.clear();
            q._currentActions.swap(q._actions);
        }
    }
    // Moved out before running, so that an action that fails leaves nothing of its batch for the next pass.
    std::vector<engine::Action<>> batch;
    batch.swap(q._currentActions);
    for (const auto& action : batch) {
        if (action) {
            action();
        }
    }

    // This list is read after the first batch has run, so an action of that batch that queues with
    // a negative delay can still see it run in this pass.
    std::vector<DelayedQueueItem> due;
    {
        std::lock_guard lock(q.delayedLock);
        if (q._delayed.empty()) {
            return;
        }
        // One reading serves both the copy and the erase below. With two readings, an item falling
        // due in between would be erased without ever being copied, and so never run.
        const int64_t now = WallClockMilliseconds();
        q._currentDelayed.clear();
        for (const DelayedQueueItem& item : q._delayed) {
            if (item.time <= now) {
                q._currentDelayed.push_back(item);
            }
        }
        std::erase_if(q._delayed, [now](const DelayedQueueItem& item) { return item.time <= now; });
        due.swap(q._currentDelayed);
    }
    for (const DelayedQueueItem& item : due) {
        if (item.action) {
            item.action();
        }
    }
}
