// One boss-stage frame with the null renderer: the butcher in the weak window of an attack (its group of weak points
// shown, the marks following their points on the screen) and 10 walkers clawing at the player at its stop. It is
// reported as a share of the 33.3 ms frame budget of 30 frames a second, next to an empty frame of the same runtime
// (the same services, no objects), whose cost is the null renderer's clear of the full-size picture.

#include "battle/boss/BossCreater.h"
#include "battle/boss/BossCtrl.h"
#include "battle/boss/CloseBoss.h"
#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/BossStageConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "ui/controller/UIController.h"

#include "bench/battle/EnemyBenchSupport.h"
#include "bench/common/FrameBudget.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tarnwood;
using namespace battlebench;

// The first boss stage (the butcher) and the walker's row.
constexpr int kBossStage = 12;
constexpr int kWalker = 1;

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A spawn node of one walker standing at `at` (it attacks from there).
void Spawn(int index, const engine::Vector3& at)
{
    engine::GameObject* go = engine::GameObject::Create("Spawn_" + std::to_string(index));
    go->GetTransform()->SetPosition(at);
    engine::GameObject* point = engine::GameObject::Create("Path", go->GetTransform());
    point->GetTransform()->SetPosition(at);
    EnemyCreateNode* node = go->AddComponent<EnemyCreateNode>();
    node->EnemyId = kWalker;
    node->Level = kBossStage;
    node->SetNodeArray({engine::Ref<engine::Transform>(point->GetTransform())});
}

void BM_BossFrame(benchmark::State& state)
{
    engine::LogCapture quiet;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bench_battle_boss_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<engine::Runtime> runtime = StartBattle(dataDir, StageType::Boss, kBossStage);
    EnemyMgr::Instance().Init();
    BossConfigMgr::Instance().Init();
    GameCtrl& game = GameCtrl::Instance();
    // Nobody's blows hurt the player, so it lasts the whole run.
    auto& row = const_cast<EnemyStageConfig&>(*EnemyMgr::Instance().GetEnemyStageConfig(kWalker, kBossStage));
    row.attack = 0.0f;
    auto& bossRow = const_cast<BossStageConfig&>(*BossConfigMgr::Instance().GetBossStageConfig(kBossStage));
    bossRow.attack = 0.0f;
    bossRow.attackInterval = 0.5f;
    game.GameModel().BossMaxHealth = bossRow.health;
    Box("Env", engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(400.0f, 1.0f, 400.0f));
    PlayerPathNode* stop = engine::GameObject::Create("Stop")->AddComponent<PlayerPathNode>();
    stop->Level = kBossStage;
    engine::GameObject* creater = engine::GameObject::Create("Boss");
    creater->GetTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 15.0f));
    creater->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 0.0f));
    creater->AddComponent<BossCreater>()->SetStageId(kBossStage);
    for (int i = 0; i < 10; ++i) {
        const float angle = -0.5f + 0.1f * static_cast<float>(i);
        Spawn(i, engine::Vector3(2.5f * std::sin(angle), 0.0f, 2.5f * std::cos(angle)));
    }
    runtime->StepFrames(1, kDt);
    PlayerCtrl::Instance().InitPlayer();
    EnemyCtrl::Instance().Init();
    BossCtrl::Instance().CreateBoss();
    PlayerCtrl::Instance().StartBehavior();
    CloseBoss* boss = BossCtrl::Instance().CurrentBoss();
    // The turn to the stop, the wave and its spawns, then the boss's first attack up to its weak window.
    for (int i = 0; i < 300 && boss != nullptr && boss->ActiveWeakPointGroups().empty(); ++i) {
        Step(*runtime);
    }
    int shownFrames = 0;
    for (auto _ : state) {
        // Each blow closes the window; the next frames measure the window again, as the next attack opens it.
        if (boss != nullptr && boss->ActiveWeakPointGroups().empty()) {
            boss->AttackSlowDown();
        }
        Step(*runtime);
        shownFrames += boss != nullptr && !boss->ActiveWeakPointGroups().empty() ? 1 : 0;
    }
    state.counters["shown share"] = static_cast<double>(shownFrames) / static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(EnemyCtrl::Instance().AliveEnemyList().size());
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    Singleton<BossConfigMgr>::Release();
    EndEnemyRun(runtime, dataDir);
}
BENCHMARK(BM_BossFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFrameBudget(argc, argv, "BM_EmptyFrame", "BM_BossFrame", "boss frame", "the boss fight's", 3.0);
}
