// Loading the largest battle scene as the loading page does (the scene controller's load of the only scene, run to
// its end by the frames, its templates, meshes, materials and textures read afresh), next to parsing the scene's
// JSON text alone. Between loads the scene is unloaded and its assets dropped, untimed.

#include "bench/battle/BattleBenchSupport.h"
#include "bench/common/RatioMain.h"

#include "engine/base/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/scene/SceneCtrl.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using battlebench::kDt;

// The battle scene of the build list with the largest file (battle scenes are named "Battle_*" and "Snipe_*").
std::string LargestBattleScene(engine::Runtime& runtime, size_t& bytes)
{
    std::string largest;
    bytes = 0;
    for (const std::string& path : runtime.Scenes().BuildList()) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.rfind("Battle_", 0) != 0 && name.rfind("Snipe_", 0) != 0) {
            continue;
        }
        const std::optional<std::string> text = engine::Resources::ReadText(path + ".scene.json");
        if (text && text->size() > bytes) {
            bytes = text->size();
            largest = name;
        }
    }
    return largest;
}

struct LoadRun
{
    std::unique_ptr<engine::Runtime> runtime;
    std::filesystem::path dataDir;
    std::string scene;
    size_t bytes = 0;

    LoadRun()
    {
        runtime = battlebench::MakeRuntime();
        dataDir = std::filesystem::temp_directory_path() / "tarnwood_bench_scene_load";
        battlebench::ReadGameData(*runtime, dataDir);
        scene = LargestBattleScene(*runtime, bytes);
    }
    ~LoadRun() { battlebench::EndRun(runtime, dataDir); }

    // The load as the loading page starts it, run by frames until it is done.
    bool Load()
    {
        std::shared_ptr<engine::AsyncOperation> op = SceneCtrl::Instance().LoadScene(scene);
        for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) {
            battlebench::Step(*runtime);
        }
        return op->IsDone() && !op->Failed();
    }

    // Back to an empty world: the scene unloaded and the assets nobody holds any more dropped.
    void Unload()
    {
        engine::SceneManager& scenes = runtime->Scenes();
        engine::Scene* loaded = scenes.GetSceneByName(scene);
        scenes.SetActiveScene(scenes.CreateScene("Empty"));
        if (loaded != nullptr) {
            scenes.UnloadSceneAsync(loaded);
        }
        engine::Resources::UnloadUnusedAssets();
    }
};

void BM_ParseSceneJson(benchmark::State& state)
{
    LoadRun run;
    const std::optional<std::string> text = engine::Resources::ReadText("Scenes/" + run.scene + ".scene.json");
    if (!text) {
        state.SkipWithError("no battle scene in the build list");
        return;
    }
    for (auto _ : state) {
        engine::json::Document doc;
        if (!doc.Parse(*text)) {
            state.SkipWithError("the scene does not parse");
            break;
        }
        const engine::json::Json* root = &doc.Root();
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text->size()));
    state.SetLabel(run.scene);
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

void BM_LoadBattleScene(benchmark::State& state)
{
    LoadRun run;
    if (run.scene.empty()) {
        state.SkipWithError("no battle scene in the build list");
        return;
    }
    // A first load outside the timing: what stays loaded across battles (the rig, the pools' templates) is made.
    if (!run.Load()) {
        state.SkipWithError("the scene does not load");
        return;
    }
    run.Unload();
    std::vector<std::string> errors;
    {
        engine::LogCapture capture;
        for (auto _ : state) {
            if (!run.Load()) {
                state.SkipWithError("the scene does not load");
                break;
            }
            state.PauseTiming();
            run.Unload();
            state.ResumeTiming();
        }
        errors = capture.Texts(engine::LogLevel::Error);
    }
    for (size_t i = 0; i < errors.size() && i < 3; ++i) {
        std::printf("loading %s logged: %s\n", run.scene.c_str(), errors[i].c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(run.bytes));
    state.SetLabel(run.scene + ", " + std::to_string(run.bytes / 1024) + " KiB");
}
BENCHMARK(BM_LoadBattleScene)->Unit(benchmark::kMillisecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_LoadBattleScene", "BM_ParseSceneJson", 3.0}})
