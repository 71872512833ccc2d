/*
 * Fills the ranking list from PlayerMgr's rows and shows the player's own row separately, hiding
 * it when no row is flagged isPlayer.
 */
#include "screens/progression/tasks/RankList.h"

#include "game/player/PlayerMgr.h"
#include "screens/progression/tasks/TaskScreens.h"

#include <algorithm>

namespace Tarnwood {

void RankList::Update(ScrollRectEx* list, int templateCount, UIRankWindowRankItem* self)
{
    const auto& rows = PlayerMgr::Instance().MilitaryExpRankingDatas();
    const int count = static_cast<int>(rows.size());
    if (list != nullptr) {
        list->viewCount = std::min(templateCount, count);
        list->UpdateContne(count);
    }
    if (self == nullptr) {
        return;
    }
    const auto own = std::find_if(rows.begin(), rows.end(), [](const RankingRoleData& row) { return row.isPlayer; });
    TaskScreens::SetShown(self->GetGameObject(), own != rows.end());
    if (own != rows.end()) {
        // The place is passed as a zero-based index: the third row gives 2.
        self->InitData(*own, static_cast<int>(own - rows.begin()));
    }
}

} // namespace Tarnwood
