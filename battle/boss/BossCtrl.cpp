/*
 * Asks the scene for the stage's boss and holds the reference to it for the battle. A BossCreater
 * answers the event through SetCurrentBoss, and CreateBoss then checks what arrived.
 */
#include "battle/boss/BossCtrl.h"

#include "battle/boss/CloseBoss.h"
#include "battle/player/PlayerCtrl.h"
#include "core/events/EventDispatcher.h"
#include "game/config/BossConfigMgr.h"
#include "game/flow/GameCtrl.h"

#include <string>

namespace Tarnwood {

void BossCtrl::CreateBoss()
{
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Boss_Create));
    const GameModel& model = GameCtrl::Instance().GameModel();
    // This relies on the listeners having run inside TriggerEvent; a boss registered later would
    // still read as null here.
    if (model.CurrentStageType == StageType::Boss && CurrentBoss() == nullptr) {
        PlayerCtrl::Instance().Unplayable("boss stage " + std::to_string(model.CurrentStageId) + " has no boss");
    }
}

std::shared_ptr<const BossStageConfig> BossCtrl::GetCurrentBossConfig() const
{
    return BossConfigMgr::Instance().GetBossStageConfig(GameCtrl::Instance().GameModel().CurrentStageId);
}

CloseBoss* BossCtrl::CurrentBoss() const
{
    return _currentBoss.Get();
}

void BossCtrl::SetCurrentBoss(CloseBoss* boss)
{
    _currentBoss = boss;
}

} // namespace Tarnwood
