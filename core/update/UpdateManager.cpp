#include "core/update/UpdateManager.h"

#include "core/update/ObjectPoolManager.h"
#include "engine/camera/CameraSystem.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace ArcadeFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<UpdateManager, engine::Behaviour>("ArcadeFramework.UpdateManager");

struct WalkScope
{
    int& depth;
    explicit WalkScope(int& d) : depth(d) { ++depth; }
    ~WalkScope() { --depth; }
};

} // namespace

UpdateEventHandle UpdateManager::AddListener(std::string name, UpdaterType type, BreakConditionHandler condition,
                                             engine::Action<> updateAction, engine::Action<> endAction)
{
    switch (type) {
    case UpdaterType::Update:
        return AddUpdateListener(std::move(name), std::move(condition), std::move(updateAction), std::move(endAction));
    case UpdaterType::FixedUpdate:
        return AddFixedUpdateListener(std::move(name), std::move(condition), std::move(updateAction),
                                      std::move(endAction));
    case UpdaterType::LateUpdate:
        return AddLateUpdateListener(std::move(name), std::move(condition), std::move(updateAction),
                                     std::move(endAction));
    case UpdaterType::AfterCamera:
        return AddAfterCameraListener(std::move(name), std::move(condition), std::move(updateAction),
                                      std::move(endAction));
    }
    return {};
}

UpdateEventHandle UpdateManager::AddUpdateListener(std::string name, BreakConditionHandler condition,
                                                   engine::Action<> updateAction, engine::Action<> endAction)
{
    return Append(_updateEventList, std::move(name), UpdaterType::Update, std::move(condition), std::move(updateAction),
                  std::move(endAction));
}

UpdateEventHandle UpdateManager::AddFixedUpdateListener(std::string name, BreakConditionHandler condition,
                                                        engine::Action<> updateAction, engine::Action<> endAction)
{
    return Append(_fixedUpdateEventList, std::move(name), UpdaterType::FixedUpdate, std::move(condition),
                  std::move(updateAction), std::move(endAction));
}

UpdateEventHandle UpdateManager::AddLateUpdateListener(std::string name, BreakConditionHandler condition,
                                                       engine::Action<> updateAction, engine::Action<> endAction)
{
    return Append(_lateUpdateEventList, std::move(name), UpdaterType::LateUpdate, std::move(condition),
                  std::move(updateAction), std::move(endAction));
}

UpdateEventHandle UpdateManager::AddAfterCameraListener(std::string name, BreakConditionHandler condition,
                                                        engine::Action<> updateAction, engine::Action<> endAction)
{
    return Append(_afterCameraEventList, std::move(name), UpdaterType::AfterCamera, std::move(condition),
                  std::move(updateAction), std::move(endAction));
}

UpdateEventHandle UpdateManager::Append(ListenerList& list, std::string name, UpdaterType type,
                                        BreakConditionHandler condition, engine::Action<> updateAction,
                                        engine::Action<> endAction)
{
    std::shared_ptr<UpdateEvent> entry = ObjectPoolManager::Instance().GetObject<UpdateEvent>();
    entry->Init(std::move(name), type, std::move(condition), std::move(updateAction), std::move(endAction));
    list.push_back(entry);
    return UpdateEventHandle(std::move(entry));
}

void UpdateManager::RemoveUpdateListener(const UpdateEventHandle& entry)
{
    RemoveListener(_updateEventList, entry);
}

void UpdateManager::RemoveFixedUpdateListener(const UpdateEventHandle& entry)
{
    RemoveListener(_fixedUpdateEventList, entry);
}

void UpdateManager::RemoveLateUpdateListener(const UpdateEventHandle& entry)
{
    RemoveListener(_lateUpdateEventList, entry);
}

void UpdateManager::RemoveAfterCameraListener(const UpdateEventHandle& entry)
{
    RemoveListener(_afterCameraEventList, entry);
}

void UpdateManager::RemoveListener(ListenerList& list, const UpdateEventHandle& entry)
{
    UpdateEvent* target = entry.Get();
    if (target == nullptr) {
        return;
    }
    auto it = std::find_if(list.begin(), list.end(), [target](const auto& e) { return e.get() == target; });
    if (it == list.end()) {
        return;
    }
    if (_walking > 0) {
        target->Destroy();
        return;
    }
    std::shared_ptr<UpdateEvent> removed = std::move(*it);
    list.erase(it);
    ++removed->_generation;
    removed->ClearCallbacks();
    ObjectPoolManager::Instance().ReturnObject(std::move(removed));
}

TimerEventHandle UpdateManager::StartTimerEvent(std::string name, float interval, int repeatCount,
                                                engine::Action<> repeatCallback, engine::Action<> completeCallback,
                                                bool ignoreTimeScale)
{
    std::shared_ptr<TimerEvent> entry = ObjectPoolManager::Instance().GetObject<TimerEvent>();
    entry->Start(std::move(name), interval, repeatCount, std::move(repeatCallback), std::move(completeCallback),
                 ignoreTimeScale);
    _timerList.push_back(entry);
    return TimerEventHandle(std::move(entry));
}

void UpdateManager::RemoveTimerEvent(const TimerEventHandle& entry)
{
    TimerEvent* target = entry.Get();
    if (target == nullptr) {
        return;
    }
    auto it = std::find_if(_timerList.begin(), _timerList.end(), [target](const auto& e) { return e.get() == target; });
    if (it == _timerList.end()) {
        return;
    }
    if (_walking > 0) {
        target->ForceEnd();
        return;
    }
    std::shared_ptr<TimerEvent> removed = std::move(*it);
    _timerList.erase(it);
    ++removed->_generation;
    removed->ClearCallbacks();
    ObjectPoolManager::Instance().ReturnObject(std::move(removed));
}

void UpdateManager::StartMyCoroutine(engine::Coroutine routine)
{
    StartCoroutine(std::move(routine));
}

void UpdateManager::Update()
{
    TickListeners(_updateEventList);
    PruneListeners(_updateEventList);
    TickTimers(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
    PruneTimers();
}

void UpdateManager::LateUpdate()
{
    TickListeners(_lateUpdateEventList);
    PruneListeners(_lateUpdateEventList);
}

void UpdateManager::FixedUpdate()
{
    TickListeners(_fixedUpdateEventList);
    PruneListeners(_fixedUpdateEventList);
}

void UpdateManager::AfterCameraUpdate()
{
    TickListeners(_afterCameraEventList);
    PruneListeners(_afterCameraEventList);
}

void UpdateManager::Awake()
{
    MonoSingleton<UpdateManager>::Awake();
    if (_afterCameraSystem < 0) {
        // The pass lives as long as this object, which the runtime destroys before its systems go.
        engine::Ref<UpdateManager> self(this);
        _afterCameraSystem = engine::Runtime::Current().AddSystem(
            engine::FramePhase::CameraBrain,
            [self] {
                UpdateManager* manager = self.Get();
                if (manager != nullptr && manager->IsActiveAndEnabled()) {
                    manager->AfterCameraUpdate();
                }
            },
            engine::CameraSystem::kAfterCameraOrder);
    }
}

void UpdateManager::OnDestroy()
{
    if (_afterCameraSystem >= 0) {
        if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
            runtime->RemoveSystem(_afterCameraSystem);
        }
        _afterCameraSystem = -1;
    }
    MonoSingleton<UpdateManager>::OnDestroy();
}

void UpdateManager::TickListeners(ListenerList& list)
{
    WalkScope walk(_walking);
    for (size_t i = list.size(); i-- > 0;) {
        // The list may grow (and move) while the entry runs; the entry itself stays listed until the clean-up.
        UpdateEvent* entry = list[i].get();
        entry->Tick();
    }
}

void UpdateManager::PruneListeners(ListenerList& list)
{
    ObjectPoolManager& pool = ObjectPoolManager::Instance();
    bool any = false;
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i]->Enable()) {
            // Idle entries keep nothing alive that their last user captured.
            ++list[i]->_generation;
            list[i]->ClearCallbacks();
            pool.ReturnObject(list[i]);
            list[i].reset();
            any = true;
        }
    }
    if (any) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
}

void UpdateManager::TickTimers(float deltaTime, float unscaledDeltaTime)
{
    WalkScope walk(_walking);
    for (size_t i = _timerList.size(); i-- > 0;) {
        TimerEvent* entry = _timerList[i].get();
        entry->Tick(deltaTime, unscaledDeltaTime);
    }
}

void UpdateManager::PruneTimers()
{
    ObjectPoolManager& pool = ObjectPoolManager::Instance();
    bool any = false;
    for (size_t i = _timerList.size(); i-- > 0;) {
        if (!_timerList[i]->Enable()) {
            ++_timerList[i]->_generation;
            _timerList[i]->ClearCallbacks();
            pool.ReturnObject(_timerList[i]);
            _timerList[i].reset();
            any = true;
        }
    }
    if (any) {
        _timerList.erase(std::remove(_timerList.begin(), _timerList.end(), nullptr), _timerList.end());
    }
}

} // namespace ArcadeFramework
