#pragma once

#include "screens/progression/tasks/UIRankWindowRankItem.h"
#include "ui/lists/ScrollRectEx.h"

namespace Tarnwood {

/// The leaderboard list of the rank panel and the ranking window.
class RankList
{
public:
    /// Shows every leaderboard row on `list` (no more cells than `templateCount`) and pins the player's own row at
    /// its place on `self`.
    static void Update(ScrollRectEx* list, int templateCount, UIRankWindowRankItem* self);
};

} // namespace Tarnwood
