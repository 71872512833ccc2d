// Getting an instance of the character template through the older framework's asset tracker and handing it back
// (the tracker reuses its idle instance), next to instantiating the same template and destroying it again.

#include "bench/common/RatioMain.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "platform/tracker/AssetTrackMgr.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kTemplate = "Prefabs/Mallow/Hero";

struct World
{
    World()
    {
        engine::SetupResources(runtime, std::string(TARNWOOD_SOURCE_DIR) + "/assets");
        engine::SetupRendering(runtime, engine::CreateNullRenderDevice());
        prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
    }
    engine::Runtime runtime;
    std::shared_ptr<engine::Prefab> prefab;
};

void BM_TrackerGetAndRelease(benchmark::State& state)
{
    World world;
    MallowFramework::Foundation::AssetTrackMgr tracker;
    engine::GameObject* warm = tracker.GetGameObject(kTemplate, nullptr);
    tracker.ReleaseGameObject(kTemplate, warm);
    for (auto _ : state) {
        engine::GameObject* go = tracker.GetGameObject(kTemplate, nullptr);
        benchmark::DoNotOptimize(go);
        tracker.ReleaseGameObject(kTemplate, go);
    }
}
BENCHMARK(BM_TrackerGetAndRelease)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        engine::GameObject* go = engine::Instantiate(world.prefab);
        benchmark::DoNotOptimize(go);
        engine::Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_TrackerGetAndRelease", "BM_InstantiateAndDestroy", 0.2}})
