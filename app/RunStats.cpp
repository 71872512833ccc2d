#include "app/RunStats.h"

#include "engine/resources/PoolManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWOOD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARNWOOD_ASAN 1
#endif

#include <cstddef>
#if defined(TARNWOOD_ASAN)
// The sanitizer runtime's count (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

int64_t CountTree(const engine::GameObject* object)
{
    int64_t count = 1;
    for (int i = 0; i < object->ChildCount(); ++i) {
        count += CountTree(object->Child(i));
    }
    return count;
}

} // namespace

int64_t LiveHeapBytes()
{
#if defined(TARNWOOD_ASAN)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<int64_t>(mallinfo2().uordblks);
#else
    return -1;
#endif
}

RunStats RunStats::Read(int64_t frame)
{
    RunStats stats;
    stats.frame = frame;
    engine::SceneManager& scenes = engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (const engine::GameObject* root : scenes.GetSceneAt(i)->GetRootGameObjects()) {
            stats.sceneObjects += CountTree(root);
        }
    }
    for (const engine::GameObject* root : scenes.PersistentScene()->GetRootGameObjects()) {
        stats.sceneObjects += CountTree(root);
    }
    stats.pooledObjects = engine::PoolManager::Instance().ParkedCount();
    stats.cachedAssets = engine::Resources::CachedCount();
    stats.heapBytes = LiveHeapBytes();
    return stats;
}

std::string RunStats::Line() const
{
    return "Stats: frame " + std::to_string(frame) + ", " + std::to_string(sceneObjects) + " scene objects, " +
           std::to_string(pooledObjects) + " pooled, " + std::to_string(cachedAssets) + " assets, " +
           std::to_string(heapBytes) + " heap bytes";
}

} // namespace app
