#pragma once

#include <memory>

namespace engine {
class Asset;
}

namespace MallowFramework::Foundation {

/// One tracked asset: held strongly while in use and for `DisposeTime` seconds of checks afterwards, then only
/// weakly, so that it is freed once nothing else holds it.
class AssetContainer
{
public:
    /// Default idle time.
    static constexpr int kDefaultDisposeTime = 15;

    /// The asset: the strong reference when there is one; else the weak reference's target, which becomes the
    /// strong reference again (and the weak reference is cleared); else null with the warning "the asset has been
    /// dispose but not be removed from container pool". The idle time starts again in every case.
    std::shared_ptr<engine::Asset> GetObject();
    /// Holds `asset` strongly unless something is held already; clears the weak reference; restarts the idle time.
    void Mark(const std::shared_ptr<engine::Asset>& asset);
    /// One check `dt` seconds after the last: counts the idle time down and, at its end, holds the asset only
    /// weakly. Alive while it holds the asset strongly, or weakly while the asset still exists.
    bool IsAlive(float dt);
    /// Drops the strong reference and gives the idle time up (the weak reference keeps its target).
    void ReleaseHold();
    /// Back to an empty container for the pool.
    void Dispose();

    /// The asset held strongly, or null.
    const std::shared_ptr<engine::Asset>& hardRef() const { return hardRef_; }
    /// Whether a weak reference was made (it may have no target).
    bool HasWeakRef() const { return hasWeakRef_; }
    /// The weak reference's target while it exists, else null.
    std::shared_ptr<engine::Asset> WeakTarget() const { return weakRef_.lock(); }

    /// Seconds left before the strong reference is dropped.
    float disposeTimeTicker = 0.0f;
    /// Idle time in seconds.
    int DisposeTime = kDefaultDisposeTime;

private:
    std::shared_ptr<engine::Asset> hardRef_;
    std::weak_ptr<engine::Asset> weakRef_;
    bool hasWeakRef_ = false;
};

} // namespace MallowFramework::Foundation
