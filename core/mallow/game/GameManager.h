#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace MallowFramework {

class AutoResGCMgr;
class IManager;
class ISceneMgr;
class IUpdateProxy;
class IViewManager;
class InputMgr;
class TimerManager;

/// The older framework's start-up object: InitGameCore wires its services onto a launcher object (the scene
/// manager and the quit-key watcher as components, the framework timers, the socket client's message centre, the
/// memory collector and the asset tracker), and the per-frame tick then runs the timers, the message centre and
/// the collector in that order. Whoever owns the launcher object calls Update every frame. Main thread only.
class GameManager : public Singleton<GameManager>
{
public:
    /// Whether the services have started.
    bool init = false;
    /// The launcher object given to InitGameCore.
    engine::Ref<engine::GameObject> gameLauncherObj;
    /// The scene manager added to the launcher object (see GetSceneMgr).
    ISceneMgr* sceneMgr = nullptr;
    /// The framework timers.
    TimerManager* timerManager = nullptr;
    /// The socket client's message centre: its set-up and its per-frame tick.
    IManager* netMessageCenter = nullptr;
    IUpdateProxy* netMessageCenterUpdate = nullptr;
    /// The memory collector.
    AutoResGCMgr* autoResGCMgr = nullptr;
    /// The slot of the older UI manager; nothing here fills it.
    std::shared_ptr<IViewManager> uiMgr;
    /// The quit-key watcher added to the launcher object.
    engine::Ref<InputMgr> inputMgr;

    /// Keeps the launcher object, adds the scene manager and the quit-key watcher to it, takes the timers, the
    /// message centre and the collector, makes the asset tracker, then GameStart().
    void InitGameCore(engine::GameObject* gameObject);
    /// Sets up the message centre; the services count as started.
    void GameStart();
    /// Once started: ticks the timers, the message centre and the collector with `deltaTime`, in that order.
    void Update(float deltaTime);
    /// Do nothing.
    void LateUpdate(float) {}
    void FixedUpdate(float) {}
    void OnApplicationQuit() {}
    void OnApplicationPause(bool) {}
    void OnApplicationFocus(bool) {}

    /// The UI manager slot; null with the warning "uiMgr构造异常" when empty.
    std::shared_ptr<IViewManager> GetUIMgr();
    /// The scene manager while it is alive; null with the warning "sceneMgr构造异常" otherwise.
    ISceneMgr* GetSceneMgr();
    /// Quits the application through the engine's normal quit.
    void ApplicationQuit();

private:
    friend class Singleton<GameManager>;
    GameManager() = default;

    engine::Ref<engine::Component> sceneMgrComponent_;
};

} // namespace MallowFramework
