#include "engine/scene/RoutineStepper.h"

#include <utility>

namespace engine {

RoutineStepper::RoutineStepper(Coroutine routine)
{
    if (routine.Valid()) {
        stack_.push_back(routine.Release());
    }
}

RoutineStepper::RoutineStepper(RoutineStepper&& other) noexcept : stack_(std::exchange(other.stack_, {})) {}

RoutineStepper& RoutineStepper::operator=(RoutineStepper&& other) noexcept
{
    if (this != &other) {
        DestroyFrames();
        stack_ = std::exchange(other.stack_, {});
    }
    return *this;
}

RoutineStepper::~RoutineStepper()
{
    DestroyFrames();
}

bool RoutineStepper::Step()
{
    bool resumed = false;
    while (!stack_.empty()) {
        Coroutine::Handle h = stack_.back();
        auto& p = h.promise();
        if (h.done()) {
            std::exception_ptr failure = p.exception;
            stack_.pop_back();
            h.destroy();
            if (failure) {
                DestroyFrames();
                std::rethrow_exception(failure);
            }
            continue;
        }
        if (p.child) {
            stack_.push_back(std::exchange(p.child, {}));
            continue;
        }
        // The wait that stopped the previous step has come true: the caller waited for it.
        if (p.wait != WaitKind::None && resumed) {
            return true;
        }
        p.wait = WaitKind::None;
        p.condition = nullptr;
        resumed = true;
        h.resume();
    }
    return false;
}

bool RoutineStepper::WaitPassOn::await_ready() const noexcept
{
    return stepper->stack_.empty() || stepper->stack_.back().promise().wait == WaitKind::None;
}

void RoutineStepper::WaitPassOn::await_suspend(Coroutine::Handle caller) const noexcept
{
    const auto& inner = stepper->stack_.back().promise();
    auto& outer = caller.promise();
    outer.wait = inner.wait;
    outer.until = inner.until;
    outer.frame = inner.frame;
    outer.condition = inner.condition;
    outer.awaitedRoutine = inner.awaitedRoutine;
}

void RoutineStepper::DestroyFrames()
{
    while (!stack_.empty()) {
        Coroutine::Handle h = stack_.back();
        stack_.pop_back();
        if (h.promise().child) {
            h.promise().child.destroy();
            h.promise().child = {};
        }
        h.destroy();
    }
}

} // namespace engine
