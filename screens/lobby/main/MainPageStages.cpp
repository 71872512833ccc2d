/*
 * Takes a snapshot of the chosen chapter from PlayerMgr and StageMgr and looks stages up by
 * position; a snapshot does not follow later changes.
 */
#include "screens/lobby/main/MainPageStages.h"

#include "game/config/StageMgr.h"
#include "game/player/PlayerMgr.h"

namespace Tarnwood {

MainPageStages MainPageStages::Now()
{
    const PlayerMgr& player = PlayerMgr::Instance();
    const StageMgr& stages = StageMgr::Instance();
    MainPageStages state;
    state.chooseChapter = player.ChooseChapter();
    state.currentChapter = player.CurrentChapter();
    state.count = stages.GetMaxStageCountOfChapter(state.chooseChapter);
    // Without a stage at the player's number curIndex keeps -1, so position 0 already lies past
    // it.
    if (const auto current = stages.GetStageConfigByNum(player.CurrentStageNum())) {
        state.curIndex = stages.GetStageIndexOfChapterConfig(state.chooseChapter, current->id);
    }
    return state;
}

std::shared_ptr<const StageConfig> MainPageStages::StageAt(int position) const
{
    return StageMgr::Instance().GetStageConfigByIndex(chooseChapter, position);
}

} // namespace Tarnwood
