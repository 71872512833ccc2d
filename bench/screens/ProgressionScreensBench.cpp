// Opening the sign-in calendar (the 28 days and 4 spacers made again from their templates, each day filled with its
// reward and state, then the frame that lays them out) next to instantiating the same 32 copies of the day
// templates alone and the same frame; and refreshing the Special Ops tab (count marks, 4 bounty cells, the sniper
// chapter and its 5 level cells) next to instantiating those 9 cells alone: what the screens add to the copying they
// cannot avoid. Null renderer; the build's assets and tables.

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/UISniperLevelItem.h"
#include "screens/lobby/UISniperSubWindow.h"
#include "screens/progression/shop/UISignInWindow.h"
#include "screens/progression/shop/UISignInWindowItem.h"
#include "screens/progression/tasks/UIOfferTaskWindow.h"
#include "screens/progression/tasks/UIOfferTaskWindowItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <memory>
#include <vector>

namespace {

using namespace Tarnwood;

/// One runtime for the whole run: the tables read, a record with four bounty tasks and two open sniper chapters, the
/// calendar open and the Special Ops tab on the page.
struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime;
    UISignInWindow* calendar = nullptr;
    UIOfferTaskWindow* bounty = nullptr;
    UISniperSubWindow* sniper = nullptr;

    Fixture()
    {
        // The lines the language table writes at every lookup would time the terminal, not the screens.
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_progression");
        PlayerMgr& player = PlayerMgr::Instance();
        std::vector<std::shared_ptr<PlayerOfferTaskData>> tasks;
        for (int id : {1, 4, 10, 7}) {
            auto task = std::make_shared<PlayerOfferTaskData>();
            task->id = id;
            task->isFinish = id == 4;
            tasks.push_back(task);
        }
        player.SetOfferTaskDatas(tasks);
        player.SetCurrentSnipeStageNum({{1, 8}, {2, 4}});
        player.SetSignInTimes(12);
        player.SetHasGainedSignInDays({1, 2, 3, 5, 8});
        player.OverGuideType(GuideType::ClickJujiPlay_210, false);

        UIController* ui = UIController::Instance();
        engine::GameObject* host = bench::OpenBenchPage()->GetGameObject();
        calendar = ui->OpenWindow<UISignInWindow>(UIPrefabPath::UI_SignInWindow.str(), std::any());
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow");
        engine::GameObject* tab = engine::Instantiate(prefab, host->GetTransform());
        runtime->Step(1.0f / 30.0f);
        bounty = tab->GetComponent<UIOfferTaskWindow>();
        sniper = tab->GetComponentInChildren<UISniperSubWindow>(true);
        runtime->Step(1.0f / 30.0f);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

/// Copies of `prototypes[i % size]` made under `parent` (each one's own parent when null) in each iteration, and the
/// frame that lays them out; the copies of the iteration before go first, untimed.
void CopyCells(benchmark::State& state, const std::vector<engine::GameObject*>& prototypes, int count,
               engine::Transform* parent)
{
    Fixture& f = Shared();
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* prototype = prototypes[static_cast<size_t>(i) % prototypes.size()];
            engine::GameObject* copy =
                engine::Instantiate(prototype, parent != nullptr ? parent : prototype->GetTransform()->Parent());
            copy->SetActive(true);
            copies.push_back(copy);
        }
        f.runtime->Step(1.0f / 30.0f);
    }
}

void BM_OpenSignInCalendar(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.calendar->InitWindow(std::any());
        f.runtime->Step(1.0f / 30.0f);
    }
    if (f.calendar->Items().size() != 28u) {
        state.SkipWithError("the calendar did not make 28 days");
    }
}
BENCHMARK(BM_OpenSignInCalendar)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDayTemplates32(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* normal = f.calendar->_normalItem->GetGameObject();
    engine::GameObject* grand = f.calendar->_grandItem->GetGameObject();
    engine::GameObject* empty = f.calendar->_emptyGo.Get();
    // A week: six ordinary days, the grand day and its spacer.
    CopyCells(state, {normal, normal, normal, normal, normal, normal, grand, empty}, 32, f.calendar->_rewardsGo.Get());
}
BENCHMARK(BM_InstantiateDayTemplates32)->Unit(benchmark::kMicrosecond);

void BM_RefreshSpecialOpsTab(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.bounty->Init();
        f.sniper->InitSubWindow();
        f.runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_RefreshSpecialOpsTab)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTabCells9(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* task = f.bounty->_taskScroll->ItemList().front()->GetGameObject();
    engine::GameObject* level = f.sniper->_scrollEx->ItemList().front()->GetGameObject();
    CopyCells(state, {task, task, task, task, level, level, level, level, level}, 9, nullptr);
}
BENCHMARK(BM_InstantiateTabCells9)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_OpenSignInCalendar", "BM_InstantiateDayTemplates32", 2.0},
                         {"BM_RefreshSpecialOpsTab", "BM_InstantiateTabCells9", 2.0}})
