/*
 * Ages one asset through repeated IsAlive checks, which first count the idle time down and then
 * swap the strong reference for a weak one; GetObject and Mark restart that countdown.
 */
#include "platform/tracker/AssetContainer.h"

#include "engine/base/Log.h"
#include "engine/resources/Asset.h"

namespace MallowFramework::Foundation {

std::shared_ptr<engine::Asset> AssetContainer::GetObject()
{
    disposeTimeTicker = static_cast<float>(DisposeTime);
    if (hardRef_) {
        return hardRef_;
    }
    if (hasWeakRef_) {
        hardRef_ = weakRef_.lock();
        weakRef_.reset();
        return hardRef_;
    }
    engine::Log::Warning("the asset has been dispose but not be removed from container pool");
    return nullptr;
}

void AssetContainer::Mark(const std::shared_ptr<engine::Asset>& asset)
{
    if (!hardRef_) {
        hardRef_ = asset;
    }
    weakRef_.reset();
    disposeTimeTicker = static_cast<float>(DisposeTime);
}

// The ticker is tested before it is lowered, so expiry lags by a check: from 2 with dt 1.1 it goes
// to 0.9, then -0.2, and the third call goes weak yet still returns true.
bool AssetContainer::IsAlive(float dt)
{
    if (!hardRef_) {
        return hasWeakRef_ && !weakRef_.expired();
    }
    if (disposeTimeTicker > 0.0f) {
        disposeTimeTicker -= dt;
        return true;
    }
    hasWeakRef_ = true;
    weakRef_ = hardRef_;
    hardRef_.reset();
    return true;
}

void AssetContainer::ReleaseHold()
{
    hardRef_.reset();
    disposeTimeTicker = 0.0f;
}

void AssetContainer::Dispose()
{
    hardRef_.reset();
    weakRef_.reset();
    disposeTimeTicker = 0.0f;
    DisposeTime = kDefaultDisposeTime;
}

} // namespace MallowFramework::Foundation
