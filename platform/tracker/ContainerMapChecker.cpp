/*
 * Turns frame updates into spaced-out ageing passes over the tracker's containers, measured in
 * real time from lastCheckTime.
 */
#include "platform/tracker/ContainerMapChecker.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Time.h"
#include "platform/tracker/AssetTrackMgr.h"

namespace MallowFramework::Foundation {

namespace {
const auto kRegistration =
    engine::RegisterComponent<ContainerMapChecker, engine::Behaviour>("MallowFramework.Foundation.ContainerMapChecker");
}

// Without this starting value the first pass would count all the time since the engine's counter
// began as idle time.
void ContainerMapChecker::Start()
{
    lastCheckTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

void ContainerMapChecker::Update()
{
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    const float dt = now - lastCheckTime;
    if (dt <= CHECK_INTERVAL || assetTrackMgr == nullptr) {
        return;
    }
    assetTrackMgr->CheckAssetContainers(dt);
    assetTrackMgr->CheckGameObjectContainers(dt);
    lastCheckTime = now;
}

} // namespace MallowFramework::Foundation
