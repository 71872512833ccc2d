#pragma once

#include "engine/scene/Ref.h"

#include <list>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Prefab;
class Transform;
} // namespace engine

namespace MallowFramework::Foundation {

class AssetTrackMgr;

/// The instances of one template: the template, the idle instances kept for reuse (handed back ones go to the
/// front, reuse and trimming take from the back, so the longest-idle goes first) and a count of the instances
/// made minus those destroyed through the container.
class GameObjectContainer
{
public:
    /// Seconds between two trimming steps.
    static constexpr float kDisposeCheckInterval = 5.0f;
    /// Default idle time and idle instances kept.
    static constexpr int kDefaultDisposeTime = 15;
    static constexpr int kDefaultCapacity = 15;

    /// An instance, active and under `parent` when one is given (local values kept): the longest-idle one, or a
    /// new copy named as the template with its local pose.
    engine::GameObject* GetObject(engine::Transform* parent);
    /// Keeps an instance idle under the owner's root, inactive; destroys it instead when `Capcaity` are idle.
    void Release(engine::GameObject* gameObject);
    /// Destroys an instance of this container and counts it off.
    void Discard(engine::GameObject* gameObject);
    /// Destroys every idle instance and gives the rest up (tickers 0).
    void ReleaseAll();
    /// One check `dt` seconds after the last: rest, then trim one idle instance every 5 s, then linger while
    /// instances are out; dead once the template is dropped.
    bool IsAlive(float dt);
    /// Back to an empty container for the pool.
    void Dispose();

    /// Number of idle instances.
    int IdleCount() const { return static_cast<int>(objectList.size()); }

    std::shared_ptr<engine::Prefab> prefab;
    AssetTrackMgr* assetTrackMgr = nullptr;
    std::string path;
    /// Seconds until the next trimming step.
    float disposeTimeTicker = 0.0f;
    /// Seconds of rest after the last use.
    float sleepTimerTicker = 0.0f;
    /// Instances made minus instances destroyed through the container.
    int refCount = 0;
    /// Idle time in seconds.
    int DisposeTime = kDefaultDisposeTime;
    /// Idle instances kept at most.
    int Capcaity = kDefaultCapacity;

private:
    void DestroyIdle();

    std::list<engine::Ref<engine::GameObject>> objectList;
};

} // namespace MallowFramework::Foundation
