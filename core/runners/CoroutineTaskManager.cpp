/*
 * Starting a task launches a wrapper coroutine on the shared component, and the wrapper steps the
 * task's own routine. Stop, Pause and Resume only change flags, which the wrapper reads when it
 * next resumes; it is also the wrapper that raises Finished. It holds a shared pointer, so a
 * started task outlives the handle that created it.
 */
#include "core/runners/CoroutineTaskManager.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"

namespace {

const auto kRegistration = engine::RegisterComponent<CoroutineTaskManager, engine::Behaviour>("CoroutineTaskManager");

// The component of the current runtime.
struct ManagerState
{
    engine::Ref<CoroutineTaskManager> _singleton;
};

} // namespace

CoroutineTaskManager* CoroutineTaskManager::Runner()
{
    ManagerState* state = engine::Runtime::Current().GetOrAddService<ManagerState>();
    if (CoroutineTaskManager* runner = state->_singleton.Get()) {
        return runner;
    }
    CoroutineTaskManager* runner =
        engine::GameObject::Create("CoroutineTaskManager")->AddComponent<CoroutineTaskManager>();
    state->_singleton = runner;
    return runner;
}

std::shared_ptr<CoroutineTaskManager::Task> CoroutineTaskManager::CreateTask(engine::Coroutine routine)
{
    Runner();
    return std::make_shared<Task>(std::move(routine));
}

CoroutineTaskManager::Task::Task(engine::Coroutine routine) : routine_(std::move(routine)) {}

void CoroutineTaskManager::Task::Start()
{
    if (_running) {
        return;
    }
    _running = true;
    // The wrapper keeps the number it was started with. After Stop and Start within one frame,
    // wrapper 1 wakes to find `_running` true but `generation_` 2, and leaves the routine to
    // wrapper 2; otherwise both would step it.
    Runner()->StartCoroutine(CallWrapper(shared_from_this(), ++generation_));
}

void CoroutineTaskManager::Task::Stop()
{
    _stopped = true;
    _running = false;
}

engine::Coroutine CoroutineTaskManager::Task::CallWrapper(std::shared_ptr<Task> task, uint64_t generation)
{
    co_await engine::NextFrame();
    while (task->_running) {
        if (task->generation_ != generation) {
            co_return;
        }
        // A paused task keeps waking once a frame without stepping, which is how it notices Stop
        // or Resume.
        if (task->_paused) {
            co_await engine::NextFrame();
            continue;
        }
        if (task->routine_.Step()) {
            co_await task->routine_.PassOnWait();
        } else {
            // The routine has run out. Clearing the flag ends the loop and lets a later Start
            // through its guard.
            task->_running = false;
        }
    }
    // Checked again for wrappers that left the loop because of Stop. After Start, Stop, Start,
    // Stop within one frame, both wrappers find `_running` false, and only the second may report.
    if (task->generation_ != generation) {
        co_return;
    }
    task->Finished.Invoke(task->_stopped);
}

CoroutineTask::CoroutineTask(engine::Coroutine c, bool autoStart)
    : _task(CoroutineTaskManager::CreateTask(std::move(c))), forward_([this](bool manual) { Finished.Invoke(manual); })
{
    _task->Finished.Add(forward_);
    if (autoStart) {
        _task->Start();
    }
}

CoroutineTask::~CoroutineTask()
{
    // The task can outlive this object, and `forward_` captures `this`, so it must be detached
    // before the object goes. The task itself is not stopped.
    _task->Finished.Remove(forward_);
}
