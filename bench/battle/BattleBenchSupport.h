#pragma once

// The shared set-up of the battle benchmarks that run a battle: a runtime over the build's assets with the null
// renderer and audio at 1080 x 1920, the tables and a fresh player record as the launch reads them, boxes of a
// layer for the stage, and the release of the game's singletons at the end. Include it in one source file only.

#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "core/base/Singleton.h"
#include "core/events/EventDispatcher.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace battlebench {

constexpr float kDt = 1.0f / 30.0f;

inline std::unique_ptr<engine::Runtime> MakeRuntime()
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

inline void Step(engine::Runtime& runtime)
{
    engine::input::BeginFrame(kDt);
    runtime.Step(kDt);
}

/// The baseline of every battle frame benchmark: the same runtime with nothing in its scene.
inline void BM_EmptyFrame(benchmark::State& state)
{
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    runtime->StepFrames(3, kDt);
    for (auto _ : state) {
        Step(*runtime);
    }
}

// The tables and a fresh player record in `dataDir`, as the launch reads them.
inline void ReadGameData(engine::Runtime& runtime, const std::filesystem::path& dataDir)
{
    using namespace Tarnwood;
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

// A box collider of `size` at `position` on `layer`.
inline engine::GameObject* Box(const char* layer, const engine::Vector3& position, const engine::Vector3& size)
{
    engine::GameObject* go = engine::GameObject::Create(layer);
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->GetTransform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

/// A runtime for a battle of stage `stageId` of `type`: the battle's services, the tables and `dataDir`'s fresh
/// record, the camera rig and the UI, the player's health at 100.
inline std::unique_ptr<engine::Runtime> StartBattle(const std::filesystem::path& dataDir, Tarnwood::StageType type,
                                                    int stageId)
{
    using namespace Tarnwood;
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    BattleServicesImpl::Install(*runtime);
    ReadGameData(*runtime, dataDir);
    engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Camera/CameraMgr"));
    UIController::Instance();
    GameCtrl& game = GameCtrl::Instance();
    game.SetCurrentStageTypeAndId(type, stageId);
    game.GameModel().MaxHp = 100.0f;
    return runtime;
}

/// The defence stage where the player holds the machine gun, and the gun.
constexpr int kMachineGunStage = 4;
constexpr int kMachineGun = 501;

/// StartBattle of the defence stage kMachineGunStage with the machine gun unlocked and in the player's hands.
inline std::unique_ptr<engine::Runtime> StartWithMachineGun(const std::filesystem::path& dataDir)
{
    using namespace Tarnwood;
    std::unique_ptr<engine::Runtime> runtime = StartBattle(dataDir, StageType::Defense, kMachineGunStage);
    WeaponCtrl::Instance().UnlockWeapon(kMachineGun, WeaponUnlockWay::Other);
    WeaponCtrl::Instance().EquipWeapon(kMachineGun);
    return runtime;
}

/// The player at a stop of a defence stage with the machine gun, facing a wall with a target box before it:
/// StartWithMachineGun, the floor, the wall, the box and the stop.
inline std::unique_ptr<engine::Runtime> StartMachineGunStop(const std::filesystem::path& dataDir)
{
    using namespace Tarnwood;
    std::unique_ptr<engine::Runtime> runtime = StartWithMachineGun(dataDir);
    Box("Env", engine::Vector3(0.0f, -0.5f, 10.0f), engine::Vector3(40.0f, 1.0f, 40.0f));
    Box("Env", engine::Vector3(0.0f, 2.0f, 30.0f), engine::Vector3(40.0f, 4.0f, 1.0f));
    Box("DieEnemy", engine::Vector3(0.0f, 1.6f, 10.0f), engine::Vector3(1.0f, 1.0f, 0.5f));
    PlayerPathNode* node = engine::GameObject::Create("Stop")->AddComponent<PlayerPathNode>();
    node->Level = kMachineGunStage;
    PlayerCtrl::Instance().InitPlayer();
    PlayerCtrl::Instance().StartBehavior();
    return runtime;
}

// The end of a run: the runtime and its resources go, the game's singletons are released and `dataDir` removed.
inline void EndRun(std::unique_ptr<engine::Runtime>& runtime, const std::filesystem::path& dataDir)
{
    using namespace Tarnwood;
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

} // namespace battlebench
