// Switching the weapon window to another kind (the list reloaded: the cards in view recycled and bound to the new
// weapons, with their faces, bars and badges) and the frame that lays it out, next to the same frame after
// instantiating the cards in view from the card template alone: what a switch costs beside the copying that
// recycling avoids. And the window's frame while nothing changes, which the switch adds to. Null renderer; the
// build's assets and tables.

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
#include "engine/ui/controls/TableView.h"
#include "engine/ui/controls/Toggle.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/progression/weapons/UIWeaponInfoScroller.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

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

/// One runtime for the whole run, with the tables read, a scratch record and the weapon window open.
struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime;
    UIWeaponWindow_New* window = nullptr;

    Fixture()
    {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarnwood_bench_weapons";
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
        UIFramework::RedDotCtrl::Instance().Init();
        // Steps the tutorial would show are done, so that no spotlight comes up.
        for (GuideType step :
             {GuideType::ClickWeaponBtn_201, GuideType::ClickWeaponToggle_202, GuideType::ClickUnlockWeaponBtn_204}) {
            PlayerMgr::Instance().OverGuideType(step, false);
        }
        UIController* ui = UIController::Instance();
        engine::GameObject* host = engine::GameObject::CreateWithRectTransform("BenchPage", ui->UIContent());
        engine::RectTransform* rect = host->GetRectTransform();
        rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
        rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
        auto* page = host->AddComponent<BenchPage>();
        ui->AddPageForTest(page);
        page->Open();
        window = ui->OpenWindow<UIWeaponWindow_New>(UIPrefabPath::UI_WeaponWindow.str(), std::any());
        for (int i = 0; i < 30; ++i) {
            runtime->Step(1.0f / 30.0f);
        }
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SwitchWeaponKind(benchmark::State& state)
{
    Fixture& f = Shared();
    bool musket = false;
    for (auto _ : state) {
        musket = !musket;
        (musket ? f.window->_musketToggle : f.window->_handgunToggle)->SetIsOn(true);
        f.runtime->Step(1.0f / 30.0f);
    }
    if (f.window->CurrentWeaponList().size() != 5) {
        state.SkipWithError("the window did not show five weapons");
    }
}
BENCHMARK(BM_SwitchWeaponKind)->Unit(benchmark::kMicrosecond);

void BM_InstantiateCardsInView(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::TableView* list = f.window->_infoScroller->_scroller.Get();
    const int inView = list->ActiveCellCount();
    const auto prefab = f.window->_infoScroller->_cellViewPrefab;
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(1.0f / 30.0f);
        state.ResumeTiming();
        for (int i = 0; i < inView; ++i) {
            copies.push_back(engine::Instantiate(prefab, f.window->GetTransform()));
        }
        f.runtime->Step(1.0f / 30.0f);
    }
    state.counters["cards"] = inView;
}
BENCHMARK(BM_InstantiateCardsInView)->Unit(benchmark::kMicrosecond);

void BM_WeaponWindowIdleFrame(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_WeaponWindowIdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_SwitchWeaponKind", "BM_InstantiateCardsInView", 1.0},
                         {"BM_SwitchWeaponKind", "BM_WeaponWindowIdleFrame", 0.0}})
