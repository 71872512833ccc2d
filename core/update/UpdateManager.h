#pragma once

#include "core/base/MonoSingleton.h"
#include "core/update/TimerEvent.h"
#include "core/update/UpdateEvent.h"
#include "core/update/UpdaterType.h"
#include "engine/scene/Coroutine.h"

#include <memory>
#include <string>
#include <vector>

namespace ArcadeFramework {

/// The central ticker of delayed, repeated and per-frame work. Every frame it ticks its per-frame listeners, then
/// its timers, each list from the newest entry to the oldest, and after each walk drops the entries that ended
/// (back to the pool). Late-frame and fixed-step listeners are ticked in those passes, after-camera listeners once
/// the camera rig has moved the cameras (engine::CameraSystem::kAfterCameraOrder of the CameraBrain phase). Entries
/// added during a walk are not ticked by it; a timer started by a per-frame listener is ticked in the same frame. An
/// exception from a callback leaves the tick (the rest of that walk and its clean-up wait for the next frame).
class UpdateManager : public MonoSingleton<UpdateManager>
{
public:
    /// A listener on the list of `type`; an unknown type adds nothing.
    UpdateEventHandle AddListener(std::string name, UpdaterType type, BreakConditionHandler condition,
                                  engine::Action<> updateAction, engine::Action<> endAction);
    /// A listener ticked every frame.
    UpdateEventHandle AddUpdateListener(std::string name, BreakConditionHandler condition,
                                        engine::Action<> updateAction, engine::Action<> endAction);
    /// A listener ticked every fixed step.
    UpdateEventHandle AddFixedUpdateListener(std::string name, BreakConditionHandler condition,
                                             engine::Action<> updateAction, engine::Action<> endAction);
    /// A listener ticked every frame after the ordinary frame work.
    UpdateEventHandle AddLateUpdateListener(std::string name, BreakConditionHandler condition,
                                            engine::Action<> updateAction, engine::Action<> endAction);
    /// A listener ticked every frame after the camera rig has moved the cameras.
    UpdateEventHandle AddAfterCameraListener(std::string name, BreakConditionHandler condition,
                                             engine::Action<> updateAction, engine::Action<> endAction);
    /// Drops a per-frame listener (during a walk it is ended now and dropped at the walk's clean-up).
    void RemoveUpdateListener(const UpdateEventHandle& entry);
    /// Drops a fixed-step listener.
    void RemoveFixedUpdateListener(const UpdateEventHandle& entry);
    /// Drops a late-frame listener.
    void RemoveLateUpdateListener(const UpdateEventHandle& entry);
    /// Drops an after-camera listener.
    void RemoveAfterCameraListener(const UpdateEventHandle& entry);

    /// Starts a timer (see TimerEvent).
    TimerEventHandle StartTimerEvent(std::string name, float interval, int repeatCount, engine::Action<> repeatCallback,
                                     engine::Action<> completeCallback, bool ignoreTimeScale);
    /// Drops a timer (during a walk it is ended now and dropped at the walk's clean-up).
    void RemoveTimerEvent(const TimerEventHandle& entry);

    /// Runs a routine on the manager's object.
    void StartMyCoroutine(engine::Coroutine routine);

    /// Number of listed per-frame listeners.
    size_t UpdateListenerCount() const { return _updateEventList.size(); }
    /// Number of listed fixed-step listeners.
    size_t FixedUpdateListenerCount() const { return _fixedUpdateEventList.size(); }
    /// Number of listed late-frame listeners.
    size_t LateUpdateListenerCount() const { return _lateUpdateEventList.size(); }
    /// Number of listed after-camera listeners.
    size_t AfterCameraListenerCount() const { return _afterCameraEventList.size(); }
    /// Number of listed timers.
    size_t TimerCount() const { return _timerList.size(); }

    /// Ticks the per-frame listeners, then the timers.
    void Update() override;
    /// Ticks the late-frame listeners.
    void LateUpdate() override;
    /// Ticks the fixed-step listeners.
    void FixedUpdate() override;
    /// Ticks the after-camera listeners (the runtime calls it, after the camera rig).
    void AfterCameraUpdate();

    /// Adds the after-camera pass to the runtime (and adopts the singleton).
    void Awake() override;
    /// Removes the after-camera pass (and ends the singleton).
    void OnDestroy() override;

private:
    using ListenerList = std::vector<std::shared_ptr<UpdateEvent>>;

    UpdateEventHandle Append(ListenerList& list, std::string name, UpdaterType type, BreakConditionHandler condition,
                             engine::Action<> updateAction, engine::Action<> endAction);
    void RemoveListener(ListenerList& list, const UpdateEventHandle& entry);
    void TickListeners(ListenerList& list);
    void PruneListeners(ListenerList& list);
    void TickTimers(float deltaTime, float unscaledDeltaTime);
    void PruneTimers();

    ListenerList _updateEventList;
    ListenerList _lateUpdateEventList;
    ListenerList _fixedUpdateEventList;
    ListenerList _afterCameraEventList;
    int _afterCameraSystem = -1;
    std::vector<std::shared_ptr<TimerEvent>> _timerList;
    // Depth of running walks: removal then waits for the clean-up walk, which keeps indices stable.
    int _walking = 0;
};

} // namespace ArcadeFramework
