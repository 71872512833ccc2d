// One battle frame of the player firing the machine gun at a target, with the null renderer: the aim ray, the
// state machine and its looping shoot animation, a shot every pass (muzzle flash, crosshair kick, shoot kick,
// sound), bullets flying and striking the target, the camera rig. It is reported as a share of the 33.3 ms frame
// budget of 30 frames a second, next to an empty frame of the same runtime (the same services, no objects), whose
// cost is the null renderer's clear of the full-size picture.

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "battle/weapon/Weapon.h"
#include "core/base/Singleton.h"
#include "core/events/EventDispatcher.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/RankingConfigMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/StageTypeMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/NetworkClock.h"
#include "ui/controller/UIController.h"

#include "bench/common/FrameBudget.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Tarnwood;

constexpr float kDt = 1.0f / 30.0f;
// The machine gun's model, and a defence stage where the player holds it.
constexpr int kMachineGun = 501;
constexpr int kDefenseStage = 4;

std::unique_ptr<engine::Runtime> MakeRuntime()
{
    engine::Screen::SetSize(1080, 1920);
    engine::input::Reset();
    engine::input::SetScreenSize(1080, 1920);
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
    engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
    runtime->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    return runtime;
}

void Step(engine::Runtime& runtime)
{
    engine::input::BeginFrame(kDt);
    runtime.Step(kDt);
}

void BM_EmptyFrame(benchmark::State& state)
{
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    runtime->StepFrames(3, kDt);
    for (auto _ : state) {
        Step(*runtime);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The tables and a fresh player record, as the launch reads them.
void ReadGameData(engine::Runtime& runtime, const std::filesystem::path& dataDir)
{
    engine::Paths::SetPersistentDataPath(dataDir);
    NetworkClock::Install(
        runtime, std::make_unique<FixedClock>(engine::DateTime(2024, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc)));
    ConstantMgr::Init();
    UnitConvertMgr::Instance().Init();
    WeaponConfigMgr::Instance().Init();
    StageMgr::Instance().Init();
    ChapterConfigMgr::Instance().Init();
    QuestConfigTaskMgr::Instance().Init();
    BattleConfigMgr::Instance().Init();
    MilitaryConfigMgr::Instance().Init();
    StageTypeMgr::Instance().Init();
    RandomNameInfoMgr::Instance().Init();
    RankingConfigMgr::Instance().Init();
    PlayerMgr::Instance().Init();
    WeaponCtrl::Instance().Init();
    WeaponCtrl::Instance().BindGameModel(&GameCtrl::Instance().GameModel());
}

engine::GameObject* Box(const char* layer, const engine::Vector3& position, const engine::Vector3& size)
{
    engine::GameObject* go = engine::GameObject::Create(layer);
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->GetTransform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

void BM_PlayerFiringFrame(benchmark::State& state)
{
    engine::LogCapture quiet;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bench_battle_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    BattleServicesImpl::Install(*runtime);
    ReadGameData(*runtime, dataDir);
    engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Camera/CameraMgr"));
    UIController::Instance();

    GameCtrl& game = GameCtrl::Instance();
    game.SetCurrentStageTypeAndId(StageType::Defense, kDefenseStage);
    game.GameModel().MaxHp = 100.0f;
    WeaponCtrl::Instance().UnlockWeapon(kMachineGun, WeaponUnlockWay::Other);
    WeaponCtrl::Instance().EquipWeapon(kMachineGun);
    Box("Env", engine::Vector3(0.0f, -0.5f, 10.0f), engine::Vector3(40.0f, 1.0f, 40.0f));
    Box("Env", engine::Vector3(0.0f, 2.0f, 30.0f), engine::Vector3(40.0f, 4.0f, 1.0f));
    Box("DieEnemy", engine::Vector3(0.0f, 1.6f, 10.0f), engine::Vector3(1.0f, 1.0f, 0.5f));
    PlayerPathNode* node = engine::GameObject::Create("Stop")->AddComponent<PlayerPathNode>();
    node->Level = kDefenseStage;
    PlayerCtrl::Instance().InitPlayer();
    PlayerCtrl::Instance().StartBehavior();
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
    runtime.reset();
    engine::Resources::Clear();
    Singleton<PlayerCtrl>::Release();
    Singleton<GameCtrl>::Release();
    Singleton<PlayerMgr>::Release();
    Singleton<WeaponCtrl>::Release();
    Singleton<UIPlayerHitCtrl>::Release();
    Singleton<UIAttackFxCtrl>::Release();
    Singleton<UnitConvertMgr>::Release();
    Singleton<WeaponConfigMgr>::Release();
    Singleton<StageMgr>::Release();
    Singleton<ChapterConfigMgr>::Release();
    Singleton<QuestConfigTaskMgr>::Release();
    Singleton<BattleConfigMgr>::Release();
    Singleton<MilitaryConfigMgr>::Release();
    Singleton<StageTypeMgr>::Release();
    Singleton<RandomNameInfoMgr>::Release();
    Singleton<RankingConfigMgr>::Release();
    Singleton<EventDispatcher>::Release();
    engine::Paths::SetPersistentDataPath({});
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}
BENCHMARK(BM_PlayerFiringFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::PrintFrameBudget(reporter, "BM_EmptyFrame", "BM_PlayerFiringFrame", "player firing frame", "the player's");
    return 0;
}
