// Switching the weapon window to another kind (the list reloaded: the cards in view recycled and bound to the new
// weapons, with their faces, bars and badges) and the frame that lays it out, next to the same frame after
// instantiating the cards in view from the card template alone: what a switch costs beside the copying that
// recycling avoids. And the window's frame while nothing changes, which the switch adds to. Null renderer; the
// build's assets and tables.

#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/controls/TableView.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/progression/weapons/UIWeaponInfoScroller.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Tarnwood;

/// One runtime for the whole run, with the tables read, a scratch record and the weapon window open.
struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime;
    UIWeaponWindow_New* window = nullptr;

    Fixture()
    {
        runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_weapons");
        UIFramework::RedDotCtrl::Instance().Init();
        // Steps the tutorial would show are done, so that no spotlight comes up.
        for (GuideType step :
             {GuideType::ClickWeaponBtn_201, GuideType::ClickWeaponToggle_202, GuideType::ClickUnlockWeaponBtn_204}) {
            PlayerMgr::Instance().OverGuideType(step, false);
        }
        UIController* ui = UIController::Instance();
        bench::OpenBenchPage();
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
