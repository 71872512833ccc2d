#pragma once

#include "engine/base/Action.h"

#include <atomic>
#include <functional>

/// The worker places of a runner: at most `maxThreads` of its actions run on the thread pool at once. A caller that
/// finds every place taken sleeps 1 ms and looks again, on its own thread; reserving a place is one atomic step.
class WorkerLimit
{
public:
    explicit WorkerLimit(int maxThreads) : maxThreads_(maxThreads) {}

    /// Waits for a free place, takes it, and runs `action` on the shared thread pool; `onFailure` gets the
    /// message of an exception the action throws. The place is given back when the action ends, failed or not.
    void Run(engine::Action<> action, std::function<void(const std::string&)> onFailure);
    /// Actions running (or queued on the pool) now.
    int Running() const { return numThreads_.load(); }
    /// The limit.
    int Max() const { return maxThreads_; }

private:
    const int maxThreads_;
    std::atomic<int> numThreads_{0};
};
