// A battle frame with the HUD open while the ammunition, the health, the kills and the wave change every frame, next
// to the same battle frame without the HUD page: what the HUD adds to a frame of the player firing the machine gun
// at a target. Null renderer; the build's assets and tables.

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "battle/weapon/Weapon.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "screens/lobby/battle/UIGamePage.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/battle/BattleBenchSupport.h"
#include "bench/common/RatioMain.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Tarnwood;
using namespace battlebench;

// The player firing at a target on a defence stage, with or without the HUD; every frame the model changes as a
// hard fight changes it.
void RunBattleFrame(benchmark::State& state, bool withHud, const char* name)
{
    engine::LogCapture quiet;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<engine::Runtime> runtime = StartMachineGunStop(dataDir);
    UIController* ui = UIController::Instance();
    GameCtrl& game = GameCtrl::Instance();
    UIGamePage* hud = nullptr;
    if (withHud) {
        hud = ui->OpenPage<UIGamePage>(UIPrefabPath::UI_GamePage.str(), std::any());
        if (hud == nullptr) {
            state.SkipWithError("the HUD did not open");
            return;
        }
    }
    for (int i = 0; i < 30; ++i) {
        Step(*runtime);
    }
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, 540.0f, 960.0f);
    for (int i = 0; i < 30; ++i) {
        Step(*runtime);
    }
    Weapon* gun = PlayerCtrl::Instance().Player()->CurrentWeapon();
    game.SetMaxWave(5);
    game.SetCurWaveMaxEnemyNum(40);
    int frame = 0;
    for (auto _ : state) {
        gun->CurrentAmmo = 60;
        gun->CurrentTotalAmmo = 400;
        ++frame;
        game.SetCurBulletNum(30 - frame % 30);
        game.SetMaxBulletNum(400 - frame % 400);
        game.SetCurrentHealth(static_cast<float>(20 + frame % 80));
        game.SetCurWaveKillEnemyNum(frame % 40);
        game.SetCurWave(1 + frame % 5);
        Step(*runtime);
    }
    PlayerCtrl::Instance().Dispose();
    EndRun(runtime, dataDir);
}

void BM_BattleFrameWithHud(benchmark::State& state)
{
    RunBattleFrame(state, true, "bench_battle_hud");
}
BENCHMARK(BM_BattleFrameWithHud)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameWithoutHud(benchmark::State& state)
{
    RunBattleFrame(state, false, "bench_battle_nohud");
}
BENCHMARK(BM_BattleFrameWithoutHud)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_BattleFrameWithHud", "BM_BattleFrameWithoutHud", 1.5}})
