/*
 * Draws one pass level by holding the player's battle points against the level's row and the row
 * before it. SetIndex lets the base place the cell first, then InitData fills it.
 */
#include "screens/progression/tasks/UIMissionWindowItem.h"

#include "core/numbers/Long2.h"
#include "engine/resources/Registration.h"
#include "game/config/BattleConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/progression/tasks/TaskScreens.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIMissionWindowItem, ScrollRectItem>("Tarnwood.UIMissionWindowItem");

} // namespace

void UIMissionWindowItem::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UIMissionWindowItem::InitData()
{
    const BattleConfigMgr& levels = BattleConfigMgr::Instance();
    // Cells count from 0 and levels from 1, so cell 0 asks for level 1.
    const auto config = levels.GetBattleConfigByLv(_index + 1);
    if (config == nullptr) {
        return;
    }
    _config = config;
    TaskScreens::SetText(_lvText, std::to_string(config->lv));
    if (UIMissRewardItem* normal = _normalItem.Get()) {
        normal->InitData(config);
    }
    if (UIMissRewardItem* high = _highItem.Get()) {
        high->InitData(config);
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const Foundation::Long2 points = player.BattlePoint();
    const bool reached = points >= Foundation::Long2(config->expNum);
    TaskScreens::SetShown(_lightBg.Get(), reached);
    TaskScreens::SetShown(_darkBg.Get(), !reached);
    // The first level has no level before it, so its bar is hidden and the fill stops below.
    TaskScreens::SetShown(_expSlider, _index > 0);
    if (_index == 0) {
        return;
    }
    // The index equals the previous level's number: cell 4 shows level 5 and asks for level 4
    // here. A missing row is passed on as a null pointer, not as a threshold of 0.
    const auto prev = levels.GetBattleConfigByLv(_index);
    const int* prevExp = prev != nullptr ? &prev->expNum : nullptr;
    TaskScreens::SetBar(_expSlider.Get(), TaskScreens::StepFill(points, prevExp, config->expNum));
}

} // namespace Tarnwood
