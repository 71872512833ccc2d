// Opening the sign-in calendar (the 28 days and 4 spacers made again from their templates, each day filled with its
// reward and state, then the frame that lays them out) next to instantiating the same 32 copies of the day
// templates alone and the same frame; and refreshing the Special Ops tab (count marks, 4 bounty cells, the sniper
// chapter and its 5 level cells) next to instantiating those 9 cells alone: what the screens add to the copying they
// cannot avoid. Null renderer; the build's assets and tables.

#include "engine/device/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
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

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Tarnwood;

class BenchPage : public UIPage
{
public:
    void InitPage(const std::any&) override {}
};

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
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarnwood_bench_progression";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Paths::SetPersistentDataPath(data);
        engine::Screen::SetSize(1080, 1920);
        runtime = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
        engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
        LauncherProcedure launch(nullptr, nullptr);
        launch.InitConfig();
        WeaponCtrl::Instance().Init();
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
        engine::GameObject* host = engine::GameObject::CreateWithRectTransform("BenchPage", ui->UIContent());
        auto* page = host->AddComponent<BenchPage>();
        ui->AddPageForTest(page);
        page->Open();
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
    engine::Transform* grid = f.calendar->_rewardsGo.Get();
    engine::GameObject* normal = f.calendar->_normalItem->GetGameObject();
    engine::GameObject* grand = f.calendar->_grandItem->GetGameObject();
    engine::GameObject* empty = f.calendar->_emptyGo.Get();
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        for (int i = 0; i < 32; ++i) {
            engine::GameObject* prototype = i % 8 == 6 ? grand : (i % 8 == 7 ? empty : normal);
            engine::GameObject* copy = engine::Instantiate(prototype, grid);
            copy->SetActive(true);
            copies.push_back(copy);
        }
        f.runtime->Step(1.0f / 30.0f);
    }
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
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        for (int i = 0; i < 9; ++i) {
            engine::GameObject* prototype = i < 4 ? task : level;
            copies.push_back(engine::Instantiate(prototype, prototype->GetTransform()->Parent()));
        }
        f.runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_InstantiateTabCells9)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_OpenSignInCalendar", "BM_InstantiateDayTemplates32", 2.0},
                         {"BM_RefreshSpecialOpsTab", "BM_InstantiateTabCells9", 2.0}})
