// Filling the reward window with 60 merged rewards (120 reward entries parsed, merged into 60, one cell each,
// then the frame that lays them out), next to instantiating 60 copies of the window's cell template alone and the
// same frame: what the window adds to the copying it cannot avoid. The aim holds for a window whose icons are in
// the asset cache; the cold variant, which also reads and decodes every icon, is shown beside it. Null renderer;
// the build's assets and tables.

#include "engine/device/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

constexpr int kRewards = 60;

/// One runtime for the whole run, with the tables read, a scratch record and a reward window open.
struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime;
    UIGainRewardWindow* window = nullptr;
    std::vector<std::string> contents;

    Fixture()
    {
        runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_screens");
        UIController* ui = UIController::Instance();
        bench::OpenBenchPage();
        window = ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any());
        // Every currency, both props, and pieces and a whole weapon of each of the 25 weapons: 60 kinds, each
        // listed twice, as a claim-all of several rows would give them.
        std::vector<std::string> items;
        for (int coin = 1; coin <= 8; ++coin) {
            items.push_back("{type=1:value=" + std::to_string(coin) + ":amount=150}");
        }
        for (int prop = 1; prop <= 2; ++prop) {
            items.push_back("{type=2:value=" + std::to_string(prop) + ":amount=2}");
        }
        for (int kind = 1; kind <= 5; ++kind) {
            for (int tier = 1; tier <= 5; ++tier) {
                const std::string id = std::to_string(kind * 100 + tier);
                items.push_back("{type=3:value=" + id + ":amount=10}");
                items.push_back("{type=4:value=" + id + ":amount=1}");
            }
        }
        std::string content;
        for (const std::string& item : items) {
            content += (content.empty() ? "" : "&") + item;
        }
        contents = {content, content};
        runtime->Step(1.0f / 30.0f);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

/// The sprites the 60 cells show, loaded once and held, as they are after the first fill of a run.
std::vector<std::shared_ptr<engine::Sprite>> LoadRewardSprites()
{
    std::vector<std::string> paths;
    for (int type = 1; type <= 4; ++type) {
        paths.push_back("Textures/UIGainRewardWindow/rewardBg_" + std::to_string(type));
    }
    for (int coin = 1; coin <= 8; ++coin) {
        paths.push_back("Textures/rewardIcon/coin/coinIcon_" + std::to_string(coin));
    }
    for (int prop = 1; prop <= 2; ++prop) {
        paths.push_back("Textures/rewardIcon/prop/propIcon_" + std::to_string(prop));
    }
    for (int kind = 1; kind <= 5; ++kind) {
        for (int tier = 1; tier <= 5; ++tier) {
            paths.push_back("Textures/rewardIcon/weapon/weaponIcon_" + std::to_string(kind * 100 + tier));
        }
    }
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const std::string& path : paths) {
        sprites.push_back(engine::Resources::Load<engine::Sprite>(path));
    }
    return sprites;
}

/// One fill: the earlier fill leaves first (granted quietly, its cells gone), untimed.
void FillRuns(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        // The earlier fill leaves (granted quietly) and its cells go.
        f.window->InitRewards({});
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        f.window->InitRewardContents(f.contents, true);
        f.runtime->Step(1.0f / 30.0f);
    }
    if (f.window->Items().size() != static_cast<size_t>(kRewards)) {
        state.SkipWithError("the window did not make 60 cells");
    }
}

/// The window's own work: the icons are in the cache, as after the first fill of a run.
void BM_FillRewardWindow60Merged(benchmark::State& state)
{
    const auto sprites = LoadRewardSprites();
    FillRuns(state);
}
BENCHMARK(BM_FillRewardWindow60Merged)->Unit(benchmark::kMicrosecond);

/// The same with every icon read from its file and decoded again, as in the first fill of a run.
void BM_FillRewardWindow60MergedColdIcons(benchmark::State& state)
{
    FillRuns(state);
}
BENCHMARK(BM_FillRewardWindow60MergedColdIcons)->Unit(benchmark::kMicrosecond);

void BM_InstantiateCellTemplate60(benchmark::State& state)
{
    Fixture& f = Shared();
    f.window->InitRewards({});
    f.runtime->Step(1.0f / 30.0f);
    engine::GameObject* prototype = f.window->_item->GetGameObject();
    engine::Transform* grid = f.window->_rewardsGo.Get();
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        for (int i = 0; i < kRewards; ++i) {
            engine::GameObject* copy = engine::Instantiate(prototype, grid);
            copy->SetActive(true);
            copies.push_back(copy);
        }
        f.runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_InstantiateCellTemplate60)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_FillRewardWindow60Merged", "BM_InstantiateCellTemplate60", 2.0},
                         {"BM_FillRewardWindow60MergedColdIcons", "BM_InstantiateCellTemplate60", 0.0}})
