/*
 * Brings a test to the battle HUD by the game's own route. The stage id, mode and stage type are
 * all written before the switch to the battle procedure, and one frame later the opened page is
 * picked up into hud_. The HUD readers search below hud_, so a stage must be entered first.
 */
#include "tests/screens/BattleScreensSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/StageMgr.h"
#include "game/config/rows/StageConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/battle/UIGamePage.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyTMP.h"

#include <typeindex>

namespace screentest {

using namespace Tarnwood;

void BattleScreensTest::SetUp()
{
    MainPageTest::SetUp();
    ScreensLobbyServices::Install(*runtime_);
}

UIGamePage* BattleScreensTest::EnterStage(int stageId, GameMode mode)
{
    GameCtrl& game = GameCtrl::Instance();
    if (game.CurrentProcedure() == GameProcedureState::Game) {
        // Back to the lobby first, so that the battle procedure starts again.
        game.ChangeProcedure(GameProcedureState::Main);
        Frame();
    }
    PlayerMgr::Instance().SetCurrentStageId(stageId);
    game.SetGameMode(mode);
    StageType type = mode == GameMode::Snipe ? StageType::Snipe : StageType::Normal;
    // Only normal mode asks the stage's row, so that a boss stage gets its own type. An id without
    // a row stays Normal.
    if (mode == GameMode::Normal) {
        if (auto row = StageMgr::Instance().GetStageConfig(stageId)) {
            type = row->stageType;
        }
    }
    game.SetCurrentStageTypeAndId(type, stageId);
    game.ChangeProcedure(GameProcedureState::Game);
    Frame();
    // Without such a page hud_ becomes null, so callers assert the result.
    const auto* entry = UIController::Instance()->PageDict().Find(std::type_index(typeid(UIGamePage)));
    hud_ = entry != nullptr ? dynamic_cast<UIGamePage*>(entry->Get()) : nullptr;
    return hud_;
}

bool BattleScreensTest::HudShown(const std::string& path) const
{
    engine::Transform* child = hud_ != nullptr ? hud_->GetTransform()->Find(path) : nullptr;
    return child != nullptr && child->GetGameObject()->ActiveInHierarchy();
}

std::string BattleScreensTest::HudText(const std::string& path) const
{
    engine::Transform* child = hud_ != nullptr ? hud_->GetTransform()->Find(path) : nullptr;
    MyTMP* label = child != nullptr ? child->GetGameObject()->GetComponent<MyTMP>() : nullptr;
    // The placeholder tells a missing label from one with an empty text.
    return label != nullptr ? std::string(label->GetText()) : std::string("<none>");
}

} // namespace screentest
