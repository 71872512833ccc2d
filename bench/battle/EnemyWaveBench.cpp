// One battle frame of a wave of 30 enemies, with the null renderer: twenty walking their paths (ten of them out of
// view, with their off-screen arrows pushed apart along the edge) and ten clawing at the player, every one with its
// health bar shown and turned to the camera; the player stands at its stop. It is reported as a share of the
// 33.3 ms frame budget of 30 frames a second, next to an empty frame of the same runtime (the same services, no
// objects), whose cost is the null renderer's clear of the full-size picture.

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/AIDirectionModel.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyBloodSlider.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "ui/controller/UIController.h"

#include "bench/battle/EnemyBenchSupport.h"
#include "bench/common/FrameBudget.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tarnwood;
using namespace battlebench;

// The walker's row, on the machine gun's defence stage.
constexpr int kWalker = 1;
constexpr int kDefenseStage = kMachineGunStage;

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A spawn node of one walker at `at` walking `path` (its own place: it attacks from there).
void Spawn(int index, const engine::Vector3& at, const std::vector<engine::Vector3>& path)
{
    engine::GameObject* go = engine::GameObject::Create("Spawn_" + std::to_string(index));
    go->GetTransform()->SetPosition(at);
    std::vector<engine::Ref<engine::Transform>> nodes;
    for (const engine::Vector3& p : path) {
        engine::GameObject* point = engine::GameObject::Create("Path", go->GetTransform());
        point->GetTransform()->SetPosition(p);
        nodes.emplace_back(point->GetTransform());
    }
    EnemyCreateNode* node = go->AddComponent<EnemyCreateNode>();
    node->EnemyId = kWalker;
    node->Level = kDefenseStage;
    node->SetNodeArray(std::move(nodes));
}

void BM_EnemyWaveFrame(benchmark::State& state)
{
    engine::LogCapture quiet;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bench_battle_enemy_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<engine::Runtime> runtime = StartWithMachineGun(dataDir);
    EnemyMgr::Instance().Init();
    // The walkers' blows hurt nobody, so the player lasts the whole run; their way is long enough for it.
    auto& row = const_cast<EnemyStageConfig&>(*EnemyMgr::Instance().GetEnemyStageConfig(kWalker, kDefenseStage));
    row.attack = 0.0f;
    row.speed = 0.5f;
    Box("Env", engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(400.0f, 1.0f, 400.0f));
    PlayerPathNode* stop = engine::GameObject::Create("Stop")->AddComponent<PlayerPathNode>();
    stop->Level = kDefenseStage;
    int index = 0;
    for (int i = 0; i < 10; ++i) { // walking towards the player, in view
        const float x = -4.5f + static_cast<float>(i);
        Spawn(index++, engine::Vector3(x, 0.0f, 60.0f), {engine::Vector3(x, 0.0f, 3.0f)});
    }
    for (int i = 0; i < 10; ++i) { // walking out of view, to the sides and behind
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const engine::Vector3 at(side * 30.0f, 0.0f, -20.0f + 4.0f * static_cast<float>(i));
        Spawn(index++, at, {engine::Vector3(side * 30.0f, 0.0f, 150.0f)});
    }
    for (int i = 0; i < 10; ++i) { // clawing at the player
        const float angle = -0.5f + 0.1f * static_cast<float>(i);
        const engine::Vector3 at(2.5f * std::sin(angle), 0.0f, 2.5f * std::cos(angle));
        Spawn(index++, at, {at});
    }
    PlayerCtrl::Instance().InitPlayer();
    EnemyCtrl::Instance().Init();
    PlayerCtrl::Instance().StartBehavior();
    for (int i = 0; i < 60; ++i) { // the turn to the stop's facing, the wave and its spawns, one a frame
        Step(*runtime);
    }
    const std::vector<EnemyBase*> enemies = EnemyCtrl::Instance().AliveEnemyList();
    for (auto _ : state) {
        for (EnemyBase* enemy : enemies) {
            enemy->BloodSlider()->Show(enemy->Health * 0.5f);
        }
        Step(*runtime);
    }
    int shown = 0;
    for (AIDirectionModel* arrow : AIDirectionCtrl::Instance().Models()) {
        shown += arrow->isShow() ? 1 : 0;
    }
    state.counters["enemies"] = static_cast<double>(EnemyCtrl::Instance().AliveEnemyList().size());
    state.counters["arrows shown"] = shown;
    EndEnemyRun(runtime, dataDir);
}
BENCHMARK(BM_EnemyWaveFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFrameBudget(argc, argv, "BM_EmptyFrame", "BM_EnemyWaveFrame", "enemy wave frame", "the enemies'",
                                 3.0);
}
