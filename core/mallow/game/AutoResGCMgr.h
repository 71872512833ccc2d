#pragma once

#include "core/base/Singleton.h"
#include "core/update/IUpdateProxy.h"

namespace MallowFramework {

/// Unloads unused assets every `AutoGCInterval` seconds of the time it is given (the surplus of a tick is not
/// carried over).
class AutoResGCMgr : public Singleton<AutoResGCMgr>, public IUpdateProxy
{
public:
    /// Seconds between two collections.
    int AutoGCInterval = 30;
    /// Seconds since the last collection.
    float gcTick = 0.0f;

    float TimeSinceUpdate() const override { return gcTick; }
    void SetTimeSinceUpdate(float value) override { gcTick = value; }
    /// Adds `dt`; once AutoGCInterval is reached, collects (CommonHelper::ClearMemory) and restarts from 0.
    void Update(float dt) override;
    /// Number of collections made.
    int Collections() const { return collections_; }

private:
    friend class Singleton<AutoResGCMgr>;
    AutoResGCMgr() = default;
    int collections_ = 0;
};

} // namespace MallowFramework
