#pragma once

#include "core/base/DDOLSingleton.h"
#include "engine/base/Action.h"

#include <cstdint>
#include <vector>

/// Moves work between threads: actions queued from any thread run on the main thread in the next frame (or once a
/// delay of wall-clock time has passed), and actions handed to RunAsync run on the thread pool, at most
/// `maxThreads` at a time. Its per-frame pass runs while the component (on the shared object of DDOLSingleton) is
/// enabled; queuing on the main thread makes it, and so does Instance(). The queues are the one instance's whatever
/// object a call comes through, so they are static here and any thread may use them without reaching the instance.
///
///     AsyncAction::RunAsync([] {
///         auto data = LoadSlowly();                                  // on a pool thread
///         AsyncAction::QueueOnMainThread([data] { Show(data); });    // back on the main thread
///     });
class AsyncAction : public DDOLSingleton<AsyncAction>
{
public:
    /// The most actions of RunAsync running at once.
    static constexpr int maxThreads = 8;

    /// A delayed action: `time` is its due time on the wall clock, in milliseconds.
    struct DelayedQueueItem
    {
        int64_t time = 0;
        engine::Action<> action;
    };

    /// Queues `action` for the main thread's next pass. Safe from any thread.
    static void QueueOnMainThread(engine::Action<> action);
    /// With `time` ≠ 0, queues `action` to run on the first pass once `time` milliseconds of wall-clock time have
    /// passed (a negative time is due at once); with 0, as QueueOnMainThread(action). Safe from any thread.
    static void QueueOnMainThread(engine::Action<> action, float time);
    /// Waits (sleeping 1 ms at a time) while `maxThreads` actions run, then runs `a` on the thread pool. An
    /// exception it throws is written to standard output and logged as an error. Safe from any thread; called on
    /// the main thread it holds up the frame while the limit is reached.
    static void RunAsync(engine::Action<> a);
    /// Actions of RunAsync running now.
    static int numThreads();

    /// The per-frame pass: the actions queued before it, then the delayed actions that are due, each batch in
    /// queue order. An action that throws ends the pass (the rest of its batch is dropped) and is logged.
    void Update() override;

private:
    static void RunAction(const std::string& failure);
};
