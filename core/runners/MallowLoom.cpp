/*
 * A single component drains two locked lists each frame, and static calls reach it through a
 * pointer guarded by a separate shared lock. Queuing takes the shared lock first and a list's lock
 * second; code that holds a list lock must not ask for the shared one, or the two orders could
 * deadlock. The pass calls actions with neither held, so they may queue more. Disabling the
 * component clears the pointer but leaves `initialized` set, which is why no second runner appears
 * until the runtime ends.
 */
#include "core/runners/MallowLoom.h"

#include "core/runners/WorkerLimit.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace MallowFramework::Foundation {

namespace {

const auto kRegistration =
    engine::RegisterComponent<MallowLoom, engine::Behaviour>("MallowFramework.Foundation.MallowLoom");

// The one runner, guarded so that other threads never reach a component being destroyed. Never destroyed: pool
// threads may queue during exit.
struct Shared
{
    std::mutex lock;
    MallowLoom* _current = nullptr;
    bool initialized = false;
    WorkerLimit workers{MallowLoom::maxThreads};
};

Shared& TheShared()
{
    static Shared* shared = new Shared();
    return *shared;
}

// Lives as long as the runtime it was made in: each runtime (tests make one each) starts without a runner.
struct RuntimeMark
{
    RuntimeMark() = default;
    RuntimeMark(const RuntimeMark&) = delete;
    RuntimeMark& operator=(const RuntimeMark&) = delete;
    ~RuntimeMark()
    {
        Shared& s = TheShared();
        std::lock_guard lock(s.lock);
        // Both are reset together: with `initialized` left true, the next runtime would never make
        // a runner.
        s.initialized = false;
        s._current = nullptr;
    }
};

} // namespace

void MallowLoom::Initialize()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    // `initialized` stays false here and on the wrong-thread return below, so a later call can
    // still make the runner.
    if (runtime == nullptr) {
        return;
    }
    Shared& s = TheShared();
    {
        std::lock_guard lock(s.lock);
        if (s.initialized) {
            return;
        }
        if (!engine::MainThread::IsMainThread()) {
            engine::Log::Error("MallowLoom: the runner can only be made on the main thread; use it there first.");
            return;
        }
        // Set before the component exists, so a nested call during its creation returns early
        // instead of making a second one. The lock is then released, because OnDisable takes it
        // too and a std::mutex cannot be locked twice by one thread.
        s.initialized = true;
    }
    runtime->GetOrAddService<RuntimeMark>();
    engine::GameObject* go = engine::GameObject::Create("MallowLoom");
    engine::Object::DontDestroyOnLoad(go);
    MallowLoom* loom = go->AddComponent<MallowLoom>();
    // The pointer is published under the lock once the component is complete, so other threads see
    // either null or a finished runner.
    std::lock_guard lock(s.lock);
    s._current = loom;
}

MallowLoom* MallowLoom::Current()
{
    Initialize();
    Shared& s = TheShared();
    std::lock_guard lock(s.lock);
    return s._current;
}

bool MallowLoom::initialized()
{
    Shared& s = TheShared();
    std::lock_guard lock(s.lock);
    return s.initialized;
}

void MallowLoom::QueueOnMainThread(engine::Action<> action)
{
    QueueOnMainThread(std::move(action), 0.0f);
}

void MallowLoom::QueueOnMainThread(engine::Action<> action, float time)
{
    Initialize();
    Shared& s = TheShared();
    // Held while appending, so the runner cannot go away meanwhile.
    std::lock_guard lock(s.lock);
    if (s._current == nullptr) {
        engine::Log::Warning("MallowLoom: there is no runner (it was disabled or destroyed); the action is dropped.");
        return;
    }
    s._current->Append(std::move(action), time);
}

void MallowLoom::Append(engine::Action<> action, float delay)
{
    if (delay != 0.0f) {
        // Other threads count from the last pass, not from the present moment. If that pass was at
        // 10.0, a worker's delay of 1.5 falls due at 11.5 even when it queues just before the next
        // pass. Until the first pass the stored time is 0.
        const float now = engine::MainThread::IsMainThread() ? engine::Time::GameTime() : gameTime_.load();
        std::lock_guard lock(delayedLock_);
        _delayed.push_back({now + delay, std::move(action)});
    } else {
        std::lock_guard lock(actionsLock_);
        _actions.push_back(std::move(action));
    }
}

void MallowLoom::RunAsync(engine::Action<> a)
{
    Initialize();
    // The pool needs no component, so this still runs actions after the runner has gone, when
    // queued ones are dropped.
    TheShared().workers.Run(std::move(a), [](const std::string& failure) {
        engine::Log::Error("MallowLoom: a worker action failed: " + failure);
    });
}

int MallowLoom::numThreads()
{
    return TheShared().workers.Running();
}

void MallowLoom::Update()
{
    const float now = engine::Time::GameTime();
    // Stored before any action runs, so workers queuing during this pass already count from its
    // time.
    gameTime_ = now;
    std::vector<engine::Action<>> batch;
    {
        std::lock_guard lock(actionsLock_);
        _currentActions.clear();
        _currentActions.swap(_actions);
        // Emptied into a local list under the lock. If an action throws, the rest of the batch is
        // destroyed with that list and does not return in the next pass.
        batch.swap(_currentActions);
    }
    for (const auto& action : batch) {
        if (action) {
            action();
        }
    }

    std::vector<DelayedQueueItem> due;
    {
        std::lock_guard lock(delayedLock_);
        _currentDelayed.clear();
        for (const DelayedQueueItem& item : _delayed) {
            // The copy and the erase compare with the same `now`, so exactly the copied items are
            // removed. An item due at 11.5 waits through a pass at 11.4 and runs in one at 11.6.
            if (item.time <= now) {
                _currentDelayed.push_back(item);
            }
        }
        std::erase_if(_delayed, [now](const DelayedQueueItem& item) { return item.time <= now; });
        due.swap(_currentDelayed);
    }
    for (const DelayedQueueItem& item : due) {
        if (item.action) {
            item.action();
        }
    }
}

void MallowLoom::OnDisable()
{
    Shared& s = TheShared();
    std::lock_guard lock(s.lock);
    // A component that is not the runner must not unseat the one that is. Enabling the runner
    // again does not bring it back, since only Initialize sets the pointer.
    if (s._current == this) {
        s._current = nullptr;
    }
}

void MallowLoom::OnDestroy()
{
    // Repeating the call after an earlier disable does nothing, because the pointer no longer
    // names this component.
    OnDisable();
}

} // namespace MallowFramework::Foundation
