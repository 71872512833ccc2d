#pragma once

#include <memory>

namespace Tarnwood {

struct StageConfig;

/// Where the player stands in the chapter the main page shows: the chosen chapter, the furthest chapter reached, the
/// chosen chapter's stage count and the position in it of the player's furthest stage (the stage at number
/// PlayerMgr::CurrentStageNum; -1 when that stage lies in another chapter). The stage cells and the map markers
/// draw a position locked, finished or current from it.
struct MainPageStages
{
    int chooseChapter = 0;
    int currentChapter = 0;
    int count = 0;
    int curIndex = -1;

    /// The player's state now (PlayerMgr, StageMgr).
    static MainPageStages Now();
    /// The stage at `position` of the chosen chapter, or null.
    std::shared_ptr<const StageConfig> StageAt(int position) const;
    /// Past the furthest stage of a chapter not yet left behind.
    bool IsLocked(int position) const { return position > curIndex && chooseChapter >= currentChapter; }
    /// Before the furthest stage, or anywhere in a chapter left behind.
    bool IsFinished(int position) const { return position < curIndex || chooseChapter < currentChapter; }
};

} // namespace Tarnwood
