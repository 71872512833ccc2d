// The shop: opening it on a tab it has not made yet (the window's and the tab's templates copied, the cells filled,
// the frame that lays them out), next to copying the same two templates alone with that frame; and a steady frame
// with the shop open on its Gift tab (its countdowns ticking), next to the same frame with the shop's templates
// copied but never started. Null renderer; the build's assets and tables.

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
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <filesystem>
#include <memory>

namespace {

using namespace Tarnwood;

constexpr float kFrame = 1.0f / 30.0f;

/// One runtime for the whole run, with the tables read, a scratch record and an empty page.
struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_shop");
    engine::Transform* parent = nullptr;
    std::shared_ptr<engine::Prefab> shop;
    std::shared_ptr<engine::Prefab> moneyTab;
    std::shared_ptr<engine::Prefab> giftTab;

    Fixture()
    {
        parent = bench::OpenBenchPage()->GetTransform();
        shop = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_ShopWindow.str());
        moneyTab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIShopWindow/UIShopMoneySubWindow");
        giftTab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIShopWindow/UIShopGiftSubWindow");
        // A first shop, so that every sprite, font glyph and table the shop shows is loaded before timing.
        engine::GameObject* warm = engine::Instantiate(shop, parent);
        warm->GetComponent<UIShopWindow>()->Init(std::any());
        warm->GetComponent<UIShopWindow>()->_moneyToggle->SetIsOn(true);
        warm->GetComponent<UIShopWindow>()->_propToggle->SetIsOn(true);
        runtime->Step(kFrame);
        engine::Object::Destroy(warm);
        runtime->Step(kFrame);
    }
};

/// A copy of the shop's template that never starts: its toggles' group, which would pick a first tab, is off.
engine::GameObject* CopyIdleShop(Fixture& f)
{
    engine::GameObject* window = engine::Instantiate(f.shop, f.parent);
    window->GetComponent<UIShopWindow>()->SetEnabled(false);
    window->GetComponentInChildren<engine::ToggleGroup>()->SetEnabled(false);
    return window;
}

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_OpenShopOnAFreshTab(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* copy = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (copy != nullptr) {
            engine::Object::Destroy(copy);
        }
        f.runtime->Step(kFrame);
        state.ResumeTiming();
        copy = engine::Instantiate(f.shop, f.parent);
        auto* shop = copy->GetComponent<UIShopWindow>();
        shop->Init(std::any());
        shop->JumpNode(GoodsType::Money);
        f.runtime->Step(kFrame);
    }
    if (copy == nullptr || copy->GetComponent<UIShopWindow>()->MoneySubWindow() == nullptr) {
        state.SkipWithError("the shop made no Money tab");
    }
}
BENCHMARK(BM_OpenShopOnAFreshTab)->Unit(benchmark::kMicrosecond);

void BM_CopyShopTemplates(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* copy : copies) {
            engine::Object::Destroy(copy);
        }
        copies.clear();
        f.runtime->Step(kFrame);
        state.ResumeTiming();
        // The window's template alone, without its start, beside the two tabs it makes on such an opening.
        copies.push_back(CopyIdleShop(f));
        copies.push_back(engine::Instantiate(f.giftTab, f.parent));
        copies.push_back(engine::Instantiate(f.moneyTab, f.parent));
        f.runtime->Step(kFrame);
    }
}
BENCHMARK(BM_CopyShopTemplates)->Unit(benchmark::kMicrosecond);

void BM_FrameWithShopOpen(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* copy = engine::Instantiate(f.shop, f.parent);
    copy->GetComponent<UIShopWindow>()->Init(std::any());
    f.runtime->Step(kFrame);
    for (auto _ : state) {
        f.runtime->Step(kFrame);
    }
    engine::Object::Destroy(copy);
    f.runtime->Step(kFrame);
}
BENCHMARK(BM_FrameWithShopOpen)->Unit(benchmark::kMicrosecond);

void BM_FrameWithShopTemplatesIdle(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* window = CopyIdleShop(f);
    engine::GameObject* gift = engine::Instantiate(f.giftTab, window->GetTransform()->Find("Panels"));
    f.runtime->Step(kFrame);
    for (auto _ : state) {
        f.runtime->Step(kFrame);
    }
    engine::Object::Destroy(gift);
    engine::Object::Destroy(window);
    f.runtime->Step(kFrame);
}
BENCHMARK(BM_FrameWithShopTemplatesIdle)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_OpenShopOnAFreshTab", "BM_CopyShopTemplates", 1.5},
                         {"BM_FrameWithShopOpen", "BM_FrameWithShopTemplatesIdle", 1.2}})
