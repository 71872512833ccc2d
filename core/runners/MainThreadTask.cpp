/*
 * Routines pass through one locked queue from the calling threads to the component's frame pass,
 * which starts them as coroutines. Plain actions are first wrapped as routines, so both kinds take
 * the same path. A blocking call wraps its routine once more, so that a shared flag is set when it
 * ends, and then polls that flag. Init must run on the main thread, because the thread id it
 * records is what keeps that thread from blocking on itself.
 */
#include "core/runners/MainThreadTask.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineStepper.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace MallowFramework::Foundation {

namespace {

const auto kRegistration =
    engine::RegisterComponent<MainThreadTask, engine::Behaviour>("MallowFramework.Foundation.MainThreadTask");

// Never destroyed: workers may queue during exit.
struct Shared
{
    std::mutex queueLock;
    std::deque<engine::Coroutine> m_taskQueue;
    std::mutex idLock;
    std::optional<std::thread::id> m_mainThreadID;
    // Without an enabled component nothing would run a waiter's routine, so waiting counts as stopped until one
    // is enabled.
    std::atomic<bool> m_stopped{true};
};

Shared& TheShared()
{
    static Shared* shared = new Shared();
    return *shared;
}

engine::Coroutine RunOnce(engine::Action<> action)
{
    // The action is a by-value parameter, so the coroutine frame owns it until the body runs in
    // some later frame.
    if (action) {
        action();
    }
    co_return;
}

} // namespace

void MainThreadTask::Init()
{
    {
        Shared& s = TheShared();
        std::lock_guard lock(s.idLock);
        // Recorded before the component is made: enabling the component lets RunUntilFinish wait,
        // and only this id exempts the main thread.
        s.m_mainThreadID = std::this_thread::get_id();
    }
    engine::GameObject::Create("MainThreadTask")->AddComponent<MainThreadTask>();
}

void MainThreadTask::RunAsync(engine::Action<> action)
{
    RunAsync(RunOnce(std::move(action)));
}

void MainThreadTask::RunAsync(engine::Coroutine routine)
{
    Shared& s = TheShared();
    std::lock_guard lock(s.queueLock);
    s.m_taskQueue.push_back(std::move(routine));
}

void MainThreadTask::RunUntilFinish(engine::Action<> action, const Flag* cancelFlag)
{
    RunUntilFinish(RunOnce(std::move(action)), cancelFlag);
}

void MainThreadTask::RunUntilFinish(engine::Coroutine routine, const Flag* cancelFlag)
{
    // Shared with the wrapper because the caller may stop waiting first, and the routine still
    // sets the flag when it ends later.
    auto finished = std::make_shared<Flag>();
    RunAsync(Watched(std::move(routine), finished));
    if (IsMainThread()) {
        engine::Log::Error("MainThreadTask.RunUntilFinish: called on the main thread, which would wait for itself; "
                           "the routine runs without waiting.");
        return;
    }
    Shared& s = TheShared();
    // Cancelling or disabling ends only the wait. The routine is not taken back from the queue, so
    // whatever it refers to must stay alive until it has run.
    while (!(cancelFlag && cancelFlag->IsSet()) && !finished->IsSet() && !s.m_stopped.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

engine::Coroutine MainThreadTask::Watched(engine::Coroutine routine, std::shared_ptr<Flag> finished)
{
    // Sets the flag however the routine ends; a failure still goes on to the scheduler's log.
    struct SetOnExit
    {
        std::shared_ptr<Flag> flag;
        ~SetOnExit() { flag->Set(); }
    } setOnExit{finished};
    engine::RoutineStepper stepper(std::move(routine));
    while (stepper.Step()) {
        co_await stepper.PassOnWait();
    }
}

bool MainThreadTask::IsMainThread()
{
    Shared& s = TheShared();
    std::lock_guard lock(s.idLock);
    // Before Init no id is recorded and this is false for every thread.
    return s.m_mainThreadID && *s.m_mainThreadID == std::this_thread::get_id();
}

void MainThreadTask::Update()
{
    Shared& s = TheShared();
    for (;;) {
        engine::Coroutine routine;
        {
            // The lock covers just the removal of one routine and is released before the start, so
            // a routine that calls RunAsync as it starts does not deadlock. The loop goes on until
            // the queue is empty, so a routine queued meanwhile is started in the same pass.
            std::lock_guard lock(s.queueLock);
            if (s.m_taskQueue.empty()) {
                return;
            }
            routine = std::move(s.m_taskQueue.front());
            s.m_taskQueue.pop_front();
        }
        StartCoroutine(std::move(routine));
    }
}

void MainThreadTask::OnEnable()
{
    TheShared().m_stopped.store(false);
}

void MainThreadTask::OnDisable()
{
    // Queued routines are kept and start once a component is enabled again; threads blocked in
    // RunUntilFinish leave at their next look, within about 20 ms.
    TheShared().m_stopped.store(true);
}

} // namespace MallowFramework::Foundation
