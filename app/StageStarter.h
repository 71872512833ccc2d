#pragma once

#include "core/types/GameTypes.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace app {

/// The run option `--stage ID`: once the game flow first reaches the lobby (`Main`), enters that stage as the lobby's
/// start buttons do, in the mode of the table that holds the id (the stage table: Normal; the sniper levels: Snipe;
/// the bounty stages: BountyQuest, with the bounty task that plays it), whatever the player's progress: when no
/// weapon is equipped for the stage's type yet, the constants' default one for it is unlocked and equipped. An id
/// that no table holds is logged, and the run stays in the lobby.
class StageStarter : public engine::Behaviour
{
public:
    /// Waits for the lobby, then starts the stage once and removes itself.
    void Update() override;

    /// The stage to enter.
    int stageId = 0;

    ENGINE_FIELDS_DERIVED(StageStarter, engine::Behaviour, stageId)

    /// Enters `stageId` from the lobby; false (logged) when no table holds it.
    static bool EnterStage(int stageId);

private:
    static void EquipDefaultWeapon(Tarnwood::StageType stageType);
};

} // namespace app
