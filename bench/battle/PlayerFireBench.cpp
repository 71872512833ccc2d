// One battle frame of the player firing the machine gun at a target, with the null renderer: the aim ray, the
// state machine and its looping shoot animation, a shot every pass (muzzle flash, crosshair kick, shoot kick,
// sound), bullets flying and striking the target, the camera rig. It is reported as a share of the 33.3 ms frame
// budget of 30 frames a second, next to an empty frame of the same runtime (the same services, no objects), whose
// cost is the null renderer's clear of the full-size picture.

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "battle/weapon/Weapon.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "ui/controller/UIController.h"

#include "bench/battle/BattleBenchSupport.h"
#include "bench/common/FrameBudget.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Tarnwood;
using namespace battlebench;

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayerFiringFrame(benchmark::State& state)
{
    engine::LogCapture quiet;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bench_battle_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<engine::Runtime> runtime = StartMachineGunStop(dataDir);
    for (int i = 0; i < 30; ++i) { // the turn to the stop's facing, then the wave
        Step(*runtime);
    }
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, 540.0f, 960.0f);
    for (int i = 0; i < 30; ++i) { // the finger held on the target: firing
        Step(*runtime);
    }
    Weapon* gun = PlayerCtrl::Instance().Player()->CurrentWeapon();
    int64_t shots = 0;
    for (auto _ : state) {
        // Never a reload: the clip stays full enough to go on firing.
        gun->CurrentAmmo = 60;
        gun->CurrentTotalAmmo = 400;
        Step(*runtime);
        shots += 400 - gun->CurrentTotalAmmo;
    }
    state.counters["shots/frame"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    PlayerCtrl::Instance().Dispose();
    EndRun(runtime, dataDir);
}
BENCHMARK(BM_PlayerFiringFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFrameBudget(argc, argv, "BM_EmptyFrame", "BM_PlayerFiringFrame", "player firing frame",
                                 "the player's");
}
