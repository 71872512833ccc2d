#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"

#include <atomic>
#include <memory>

namespace MallowFramework::Foundation {

/// A queue of routines that worker threads fill and the main thread starts: each frame the component takes every
/// queued routine and starts it on itself. A worker can also block until its routine has run to the end
/// (RunUntilFinish). Init makes the component in the current scene (it goes with the scene).
///
///     // on a worker thread
///     MainThreadTask::RunUntilFinish([&] { texture->Apply(); });
class MainThreadTask : public engine::Behaviour
{
public:
    /// A flag one thread sets and others watch.
    class Flag
    {
    public:
        /// Sets the flag.
        void Set() { m_isFinished.store(1); }
        /// Whether the flag is set.
        bool IsSet() const { return m_isFinished.load() != 0; }

    private:
        std::atomic<int> m_isFinished{0};
    };

    /// Records the calling thread as the main thread and makes an object "MainThreadTask" with the component.
    static void Init();
    /// Queues a routine that runs `action` at its first step. Safe from any thread.
    static void RunAsync(engine::Action<> action);
    /// Queues `routine`. Safe from any thread.
    static void RunAsync(engine::Coroutine routine);
    /// Queues a routine that runs `action` and blocks the calling thread until it has run (see the routine form).
    static void RunUntilFinish(engine::Action<> action, const Flag* cancelFlag = nullptr);
    /// Queues `routine` and blocks the calling worker thread, looking every 20 ms, until the routine has ended (or
    /// failed), `cancelFlag` is set, or the component stops. On the main thread it would hold up the very frame
    /// that has to run the routine, so there it logs an error and returns at once (the routine still runs).
    static void RunUntilFinish(engine::Coroutine routine, const Flag* cancelFlag = nullptr);
    /// Whether the caller is the thread that Init recorded.
    static bool IsMainThread();

    /// Starts every queued routine.
    void Update() override;
    /// Lets waiters wait again.
    void OnEnable() override;
    /// Releases every waiter.
    void OnDisable() override;

private:
    static engine::Coroutine Watched(engine::Coroutine routine, std::shared_ptr<Flag> finished);
};

} // namespace MallowFramework::Foundation
