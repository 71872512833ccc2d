// Opening the lobby's main page: its InitPage on a record at the second stage of a twelve-stage chapter, with four
// held boxes (one finished, one counting down) and every badge checked, then the frame that lays it out, next to
// instantiating the page's template without InitPage and the same frame: what filling the page adds to building
// it. Null renderer; the build's assets and tables.

#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "tools/saveseed/SaveSeed.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime;
    UIMainPage* page = nullptr;
    std::shared_ptr<engine::Prefab> prefab;

    Fixture()
    {
        // The lines the language table writes at every lookup would time the terminal, not the page.
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_mainpage");
        UIFramework::RedDotCtrl::Instance().Init();
        GameCtrl::Instance().Init();
        GameCtrl::Instance().ChangeProcedure(GameProcedureState::Main);
        const std::vector<std::pair<std::string, std::string>> seed = {
            {"--stage-num", "14"},  {"--guides", "all"},        {"--money", "48000"},      {"--gold", "1250"},
            {"--military", "2600"}, {"--battle-points", "700"}, {"--box", "Gold:1:99999"}, {"--box", "Silver:1:100"},
            {"--box", "Normal:2"},  {"--box", "Silver:2"},
        };
        const auto& options = tools::SaveSeedOptions();
        for (const auto& [name, value] : seed) {
            const auto option = std::find_if(options.begin(), options.end(),
                                             [&name](const tools::SeedOption& o) { return o.name == name; });
            option->apply(value);
        }
        prefab = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_MainPage.str());
        page = UIController::Instance()->OpenPage<UIMainPage>(UIPrefabPath::UI_MainPage.str(), std::any());
        for (int i = 0; i < 10; ++i) {
            runtime->Step(1.0f / 30.0f);
        }
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_MainPageInitPage(benchmark::State& state)
{
    Fixture& f = Shared();
    if (f.page == nullptr) {
        state.SkipWithError("the main page did not open");
        return;
    }
    for (auto _ : state) {
        f.page->InitPage(std::any());
        f.runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_MainPageInitPage)->Unit(benchmark::kMicrosecond);

void BM_InstantiateMainPageTemplate(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::Transform* parent = UIController::Instance()->UIContent();
    engine::GameObject* copy = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (copy != nullptr) {
            engine::Object::Destroy(copy);
        }
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        copy = engine::Instantiate(f.prefab, parent);
        f.runtime->Step(1.0f / 30.0f);
    }
    if (copy != nullptr) {
        engine::Object::Destroy(copy);
    }
}
BENCHMARK(BM_InstantiateMainPageTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_MainPageInitPage", "BM_InstantiateMainPageTemplate", 3.0}})
