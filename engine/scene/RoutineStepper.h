#pragma once

#include "engine/scene/Coroutine.h"

#include <vector>

namespace engine {

/// Drives a routine one step at a time from inside another routine, so that the outer routine decides between
/// steps (to pause, stop, or note the end) while the waits of the inner one still come true as if it ran alone:
///
///     engine::Coroutine Wrapper(engine::RoutineStepper inner) {
///         while (inner.Step()) {        // runs the inner routine up to its next wait
///             co_await inner.PassOnWait(); // the wrapper waits for what the inner routine waits for
///         }
///     }
///
/// A step runs nested routines that the inner routine awaits just as the scheduler does. The stepper owns the
/// routine's frames; they are destroyed with it.
class RoutineStepper
{
public:
    /// A stepper without a routine: it has ended already.
    RoutineStepper() = default;
    /// A stepper of `routine`, not started.
    explicit RoutineStepper(Coroutine routine);
    RoutineStepper(RoutineStepper&& other) noexcept;
    RoutineStepper& operator=(RoutineStepper&& other) noexcept;
    RoutineStepper(const RoutineStepper&) = delete;
    RoutineStepper& operator=(const RoutineStepper&) = delete;
    ~RoutineStepper();

    /// Runs the routine up to its next wait: true when it waits (see PassOnWait), false when it has ended. An
    /// exception thrown by the step ends the routine and is rethrown here.
    bool Step();
    /// Whether the routine has ended (or there was none).
    bool Done() const { return stack_.empty(); }

    /// Awaited by the routine that steps this one, after a Step that answered true: it waits for what the inner
    /// routine waits for (the next frame, seconds, a condition, another routine...).
    struct WaitPassOn
    {
        const RoutineStepper* stepper;
        bool await_ready() const noexcept;
        void await_suspend(Coroutine::Handle caller) const noexcept;
        void await_resume() const noexcept {}
    };
    /// See WaitPassOn.
    WaitPassOn PassOnWait() const { return WaitPassOn{this}; }

private:
    void DestroyFrames();

    std::vector<Coroutine::Handle> stack_;
};

} // namespace engine
