#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Behaviour.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace MallowFramework::Foundation {

/// The older framework's thread runner: a static interface over one component, made on first use on an object
/// "MallowLoom" kept across scene loads. Actions queued from any thread run on the main thread in the component's
/// next pass, or once a delay of game time has passed (so they wait while the time scale is 0); RunAsync runs
/// actions on the thread pool, at most `maxThreads` at once (counted apart from AsyncAction's).
///
/// The component is made on the main thread only (the first use must come from there). Once it has been disabled
/// or destroyed there is no runner for the rest of the run: queued actions are then dropped with a warning.
class MallowLoom : public engine::Behaviour
{
public:
    /// The most actions of RunAsync running at once.
    static constexpr int maxThreads = 8;

    /// A delayed action: `time` is its due time in seconds of game time.
    struct DelayedQueueItem
    {
        float time = 0.0f;
        engine::Action<> action;
    };

    /// Makes the runner once, while an engine runtime exists, on the main thread.
    static void Initialize();
    /// Initialize(), then the runner; null when there is none.
    static MallowLoom* Current();
    /// Queues `action` for the runner's next pass. Safe from any thread.
    static void QueueOnMainThread(engine::Action<> action);
    /// With `time` ≠ 0, queues `action` to run on the first pass at which game time has reached now + `time`
    /// seconds; with 0, as QueueOnMainThread(action). Safe from any thread.
    static void QueueOnMainThread(engine::Action<> action, float time);
    /// Initialize(), then waits (1 ms at a time) while `maxThreads` actions run and runs `a` on the thread pool.
    /// An exception it throws is logged as an error. Safe from any thread.
    static void RunAsync(engine::Action<> a);
    /// Actions of RunAsync running now.
    static int numThreads();
    /// Whether Initialize has made (or tried to make) the runner in this runtime.
    static bool initialized();

    /// The per-frame pass: the queued actions, then the delayed actions that are due, each batch in queue order.
    void Update() override;
    /// Stops being the runner.
    void OnDisable() override;
    /// Stops being the runner.
    void OnDestroy() override;

private:
    void Append(engine::Action<> action, float delay);

    std::mutex actionsLock_;
    std::vector<engine::Action<>> _actions;
    std::vector<engine::Action<>> _currentActions;
    std::mutex delayedLock_;
    std::vector<DelayedQueueItem> _delayed;
    std::vector<DelayedQueueItem> _currentDelayed;
    // Game time as of the last pass, for callers on other threads (the runtime's clock is the main thread's).
    std::atomic<float> gameTime_{0.0f};
};

} // namespace MallowFramework::Foundation
