// The leaderboard of the ranking window scrolled through all its rows one screen a frame (300 frames an
// iteration), its cells showing their medal or place, rank badge, cut name, score and background; next to the same
// list whose cells only set one text. Null renderer; the build's assets and tables.

#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/controls/ScrollRect.h"
#include "game/player/PlayerMgr.h"
#include "screens/progression/tasks/UIRankWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/widgets/MyTMP.h"

#include "bench/common/RatioMain.h"
#include "bench/screens/ScreenBenchRuntime.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Tarnwood;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFramesPerIteration = 300;

/// The baseline cell: it shows its entry by one text.
class OneTextCell : public ScrollRectItem
{
public:
    engine::Ref<MyTMP> label;
    void SetIndex(int32_t value) override
    {
        ScrollRectItem::SetIndex(value);
        if (MyTMP* l = label.Get()) {
            l->SetText(std::to_string(value));
        }
    }
    ENGINE_FIELDS_DERIVED(OneTextCell, ScrollRectItem, label)
};

const auto kRegistration = engine::RegisterComponent<OneTextCell, ScrollRectItem>("Bench.OneTextCell");

struct Fixture
{
    std::unique_ptr<engine::Runtime> runtime = bench::MakeScreenBenchRuntime("tarnwood_bench_rank");
    engine::Transform* parent = nullptr;
    std::shared_ptr<engine::Prefab> window;
    int rows = 0;

    Fixture()
    {
        parent = bench::OpenBenchPage()->GetTransform();
        window = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_RankWindow.str());
        rows = static_cast<int>(PlayerMgr::Instance().MilitaryExpRankingDatas().size());
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

/// Scrolls `list` one screen a frame, back to the top after the last screen, for one iteration's frames.
void ScrollScreens(Fixture& f, ScrollRectEx* list, engine::ScrollRect* scroll, int& screen)
{
    const float view = scroll->GetGameObject()->GetRectTransform()->GetRect().height;
    const float content = static_cast<float>(f.rows) * static_cast<float>(list->cellHeight + list->cellPadiding);
    const int screens = std::max(1, static_cast<int>(std::ceil(content / std::max(view, 1.0f))));
    for (int i = 0; i < kFramesPerIteration; ++i) {
        screen = (screen + 1) % screens;
        scroll->SetVerticalNormalizedPosition(screens > 1 ? 1.0f - static_cast<float>(screen) / (screens - 1) : 1.0f);
        f.runtime->Step(kFrame);
    }
}

void BM_ScrollLeaderboard(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* go = engine::Instantiate(f.window, f.parent);
    auto* window = go->GetComponent<UIRankWindow>();
    window->UpdateRankList(BaseEventArgs(EnumEventType::Event_Ranking_GainReward));
    f.runtime->Step(kFrame);
    ScrollRectEx* list = window->_rankScroll.Get();
    auto* scroll = list->GetGameObject()->GetComponent<engine::ScrollRect>();
    int screen = 0;
    for (auto _ : state) {
        ScrollScreens(f, list, scroll, screen);
    }
    engine::Object::Destroy(go);
    f.runtime->Step(kFrame);
}
BENCHMARK(BM_ScrollLeaderboard)->Unit(benchmark::kMillisecond);

void BM_ScrollOneTextList(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::GameObject* go = engine::Instantiate(f.window, f.parent);
    auto* window = go->GetComponent<UIRankWindow>();
    ScrollRectEx* list = window->_rankScroll.Get();
    window->SetEnabled(false);
    // The same list and cell objects, the leaderboard cell's part swapped for one that sets a text.
    engine::GameObject* cell = list->GetGameObject()->GetTransform()->Find("Viewport/Content/Cell")->GetGameObject();
    auto* item = cell->GetComponent<UIRankWindowRankItem>();
    MyTMP* label = item->_nameText.Get();
    engine::Object::DestroyImmediate(item);
    auto* simple = cell->AddComponent<OneTextCell>();
    simple->label = label;
    list->viewCount = std::min(list->viewCount, f.rows);
    list->UpdateContne(f.rows);
    f.runtime->Step(kFrame);
    auto* scroll = list->GetGameObject()->GetComponent<engine::ScrollRect>();
    int screen = 0;
    for (auto _ : state) {
        ScrollScreens(f, list, scroll, screen);
    }
    engine::Object::Destroy(go);
    f.runtime->Step(kFrame);
}
BENCHMARK(BM_ScrollOneTextList)->Unit(benchmark::kMillisecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_ScrollLeaderboard", "BM_ScrollOneTextList", 2.0}})
