#include "app/StageStarter.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConstantMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/SniperCtrl.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/Analytics.h"
#include "screens/lobby/main/UIMainPage.h"

#include <string>

namespace app {

namespace {

const auto kRegistration = engine::RegisterComponent<StageStarter, engine::Behaviour>("Tarnwood.StageStarter");

} // namespace

void StageStarter::Update()
{
    Tarnwood::GameCtrl& game = Tarnwood::GameCtrl::Instance();
    if (game.CurrentProcedure() != Tarnwood::GameProcedureState::Main) {
        return;
    }
    EnterStage(stageId);
    engine::Object::Destroy(GetGameObject());
}

bool StageStarter::EnterStage(int stageId)
{
    using namespace Tarnwood;
    GameCtrl& game = GameCtrl::Instance();
    if (auto stage = StageMgr::Instance().GetStageConfig(stageId)) {
        // A normal stage is entered as the main page's start button enters it.
        EquipDefaultWeapon(stage->stageType);
        UIMainPage::EnterStage(*stage);
        return true;
    }
    if (SnipeStageMgr::Instance().GetSnipeStageConfig(stageId) != nullptr) {
        SniperCtrl::Instance().PlayDataLvs(stageId);
        game.SetGameMode(GameMode::Snipe);
        game.SetCurrentStageTypeAndId(StageType::Snipe, stageId);
    } else if (auto bounty = OfferConfigMgr::Instance().GetOfferStageConfigById(stageId)) {
        // Bounty task n plays bounty stage 2000 + n.
        int taskId = stageId - 2000;
        const auto task = OfferConfigMgr::Instance().GetOfferTaskConfigById(taskId);
        if (task == nullptr || task->stageId != stageId) {
            taskId = 0;
        }
        Analytics::Send("level", "join", "bounty_" + std::to_string(taskId));
        game.SetGameMode(GameMode::BountyQuest);
        game.SetOfferTaskId(taskId);
        game.SetCurrentStageTypeAndId(bounty->stageType, stageId);
    } else {
        engine::Log::Error("--stage " + std::to_string(stageId) +
                           ": no stage, sniper level or bounty stage has this id; the game stays in the lobby.");
        return false;
    }
    EquipDefaultWeapon(game.GameModel().CurrentStageType);
    game.ChangeProcedure(GameProcedureState::EnterGame);
    return true;
}

void StageStarter::EquipDefaultWeapon(Tarnwood::StageType stageType)
{
    using namespace Tarnwood;
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    const auto& constants = ConstantMgr::Config();
    if (weapons.GetEquipedWeaponData(stageType) != nullptr || constants == nullptr) {
        return;
    }
    int weaponId = constants->defaultWeaponId;
    if (stageType == StageType::Snipe) {
        weaponId = constants->defaultSniperWeaponId;
    } else if (stageType == StageType::Defense || stageType == StageType::Copter) {
        weaponId = constants->defaultMachineGunId;
    }
    weapons.UnlockWeapon(weaponId, WeaponUnlockWay::Other);
    weapons.EquipWeapon(weaponId);
    engine::Log::Info("--stage: no weapon was equipped for a " + engine::EnumToString(stageType) +
                      " stage; the default one, " + std::to_string(weaponId) + ", is.");
}

} // namespace app
