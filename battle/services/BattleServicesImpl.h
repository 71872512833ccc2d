#pragma once

#include "game/services/BattleServices.h"

namespace engine {
class Runtime;
} // namespace engine

namespace Tarnwood {

/// The battle's side of BattleServices, installed by the executable at start-up: the player operations are
/// PlayerCtrl's, the waves EnemyCtrl's, the off-screen arrows AIDirectionCtrl's, the death tint and its reset the
/// camera rig's (CameraMgr), the boss BossCtrl's.
class BattleServicesImpl : public BattleServices
{
public:
    /// Installs a BattleServicesImpl on `runtime`.
    static void Install(engine::Runtime& runtime);

    /// PlayerCtrl.InitPlayer.
    void InitPlayer() override;
    /// PlayerCtrl.StartBehavior (nothing in a battle found unplayable).
    void StartBehavior() override;
    /// PlayerCtrl.MoveToNextNode (nothing in a battle found unplayable).
    void MoveToNextNode() override;
    /// PlayerCtrl.Dispose.
    void DisposePlayer() override;
    /// EnemyCtrl.Init.
    void InitEnemies() override;
    /// EnemyCtrl.Dispose.
    void DisposeEnemies() override;
    /// BossCtrl.CreateBoss.
    void CreateBoss() override;
    /// CameraMgr.OnDeath; without a rig it logs an error and calls back at once.
    void OnDeath(engine::Action<> callback) override;
    /// CameraMgr.ResetPostprocessing.
    void ResetPostprocessing() override;
    /// AIDirectionCtrl.Dispose.
    void DisposeIndicators() override;
};

} // namespace Tarnwood
