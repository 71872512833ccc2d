#include "battle/services/BattleServicesImpl.h"

#include "battle/boss/BossCtrl.h"
#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/camera/CameraMgr.h"
#include "engine/base/Log.h"

#include <memory>

namespace Tarnwood {

void BattleServicesImpl::Install(engine::Runtime& runtime)
{
    BattleServices::Install(runtime, std::make_unique<BattleServicesImpl>());
}

void BattleServicesImpl::InitPlayer()
{
    PlayerCtrl::Instance().InitPlayer();
}

void BattleServicesImpl::StartBehavior()
{
    PlayerCtrl::Instance().StartBehavior();
}

void BattleServicesImpl::MoveToNextNode()
{
    PlayerCtrl::Instance().MoveToNextNode();
}

void BattleServicesImpl::DisposePlayer()
{
    PlayerCtrl::Instance().Dispose();
}

void BattleServicesImpl::InitEnemies()
{
    EnemyCtrl::Instance().Init();
}

void BattleServicesImpl::DisposeEnemies()
{
    EnemyCtrl::Instance().Dispose();
}

void BattleServicesImpl::CreateBoss()
{
    BossCtrl::Instance().CreateBoss();
}

void BattleServicesImpl::DisposeIndicators()
{
    AIDirectionCtrl::Instance().Dispose();
}

void BattleServicesImpl::OnDeath(engine::Action<> callback)
{
    CameraMgr* rig = CameraMgr::Instance();
    if (rig == nullptr) {
        engine::Log::Error("No camera rig: the death tint is skipped.");
        engine::InvokeIfSet(callback);
        return;
    }
    rig->OnDeath(std::move(callback));
}

void BattleServicesImpl::ResetPostprocessing()
{
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->ResetPostprocessing();
    }
}

} // namespace Tarnwood
