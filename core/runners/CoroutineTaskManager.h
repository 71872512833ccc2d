#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/RoutineStepper.h"

#include <cstdint>
#include <memory>

/// Runs routines as tasks that can be started, paused, resumed and stopped, and that report how they ended. All
/// tasks run on one component on an object "CoroutineTaskManager" in the current scene, made again whenever the
/// previous one is gone (its running tasks end with it, without reporting). Main thread only.
class CoroutineTaskManager : public engine::Behaviour
{
public:
    /// A routine run as a task. New tasks are stopped; Start hands them to the manager's component, which steps
    /// the routine once a frame (after waiting one frame first) while the task is running and not paused.
    class Task : public std::enable_shared_from_this<Task>
    {
    public:
        /// Called when the task ends: `manual` is true when Stop ended it, false when its routine ran out.
        using FinishedHandler = engine::Action<bool>;

        /// A stopped task of `routine`; use CreateTask.
        explicit Task(engine::Coroutine routine);

        /// Raised when the task ends.
        engine::Event<bool> Finished;

        /// Whether the task is running (paused or not).
        bool Running() const { return _running; }
        /// Whether the task is paused.
        bool Paused() const { return _paused; }
        /// Starts the task when it is not running; a stopped task goes on where its routine stood.
        void Start();
        /// Ends the task at its next resumption, reporting `manual` true.
        void Stop();
        /// Holds the routine where it stands.
        void Pause() { _paused = true; }
        /// Lets the routine go on.
        void Resume() { _paused = false; }

    private:
        static engine::Coroutine CallWrapper(std::shared_ptr<Task> task, uint64_t generation);

        engine::RoutineStepper routine_;
        bool _running = false;
        bool _paused = false;
        bool _stopped = false;
        // Each Start makes a new wrapper; an older one still waiting for its next resumption then bows out.
        uint64_t generation_ = 0;
    };

    /// Makes sure the component exists, then a new stopped task of `routine`.
    static std::shared_ptr<Task> CreateTask(engine::Coroutine routine);

private:
    static CoroutineTaskManager* Runner();
};

/// A task with its own Finished event: the usual way to run a routine that can be paused and stopped.
///
///     CoroutineTask task(Blink(), true);
///     task.Finished.Add([](bool manual) { ... });
///     task.Pause();
class CoroutineTask
{
public:
    /// Called when the task ends: `manual` is true when Stop ended it.
    using FinishedHandler = engine::Action<bool>;

    /// Creates the task for `c` and starts it when `autoStart`.
    explicit CoroutineTask(engine::Coroutine c, bool autoStart = true);
    ~CoroutineTask();
    CoroutineTask(const CoroutineTask&) = delete;
    CoroutineTask& operator=(const CoroutineTask&) = delete;

    /// Raised with the task's `manual` when it ends.
    engine::Event<bool> Finished;

    /// Whether the task is running.
    bool Running() const { return _task->Running(); }
    /// Whether the task is paused.
    bool Paused() const { return _task->Paused(); }
    /// Starts the task.
    void Start() { _task->Start(); }
    /// Ends the task at its next resumption.
    void Stop() { _task->Stop(); }
    /// Holds the task.
    void Pause() { _task->Pause(); }
    /// Lets the task go on.
    void Resume() { _task->Resume(); }

private:
    std::shared_ptr<CoroutineTaskManager::Task> _task;
    engine::Action<bool> forward_;
};
