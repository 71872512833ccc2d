/*
 * Draws one leaderboard place. A list row gets its data through SetIndex, which reads the player's
 * ranking rows, while the pinned row is handed its data and place directly. Both ways store _index
 * and _data and then meet in Show, which relies on the two being set.
 */
#include "screens/progression/tasks/UIRankWindowRankItem.h"

#include "core/util/ToolsUtil.h"
#include "engine/base/Color.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/progression/tasks/TaskScreens.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIRankWindowRankItem, ScrollRectItem>("Tarnwood.UIRankWindowRankItem");

/// The display width a name is cut to.
constexpr int kNameWidth = 10;

} // namespace

void UIRankWindowRankItem::SetIndex(int32_t value)
{
    // The base call goes first because InitData reads _index.
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UIRankWindowRankItem::InitData()
{
    const auto& rows = PlayerMgr::Instance().MilitaryExpRankingDatas();
    // An index outside the ranking leaves the cell with the row it showed before.
    if (_index < 0 || static_cast<size_t>(_index) >= rows.size()) {
        return;
    }
    _data = rows[static_cast<size_t>(_index)];
    Show();
}

void UIRankWindowRankItem::InitData(const RankingRoleData& data, int index)
{
    _index = index;
    _data = data;
    Show();
}

void UIRankWindowRankItem::Show()
{
    InitMinci();
    // The badge and the score text share this whole number, so the rank shown agrees with the
    // score beside it.
    const int score = ScreenNumbers::Whole(_data.num);
    const auto rank = MilitaryConfigMgr::Instance().GetMilitaryConfigByExp(score);
    TaskScreens::SetSprite(_militaryIcon.Get(), rank ? TaskScreens::RankIconPath(rank->lv) : std::string());
    if (MyTMP* name = _nameText.Get()) {
        // Names are the players' own text: shown as typed, markup included.
        name->SetRichText(false);
        name->SetText(ToolsUtil::GetSubString(_data.name, kNameWidth));
    }
    TaskScreens::SetText(_numText, std::to_string(score));
    InitItemBg();
}

void UIRankWindowRankItem::InitMinci()
{
    // Indices are 0-based and sprites and texts count from 1: index 1 takes the sprite ending in
    // minci_2, and index 3 shows the text 4.
    const bool medal = _index >= 0 && _index <= 2;
    if (engine::Image* icon = _minciIcon.Get()) {
        if (medal) {
            TaskScreens::SetSprite(icon, engine::Format("{0}minci_{1}", TexturePath::rank.str(), _index + 1));
        }
        // The icon is hidden by its alpha, not by its active state. Cells are reused for other
        // places, so the alpha is written both ways.
        engine::Color colour = icon->GetColor();
        colour.a = medal ? 1.0f : 0.0f;
        icon->SetColor(colour);
    }
    TaskScreens::SetShown(_minciText, !medal);
    if (!medal) {
        TaskScreens::SetText(_minciText, std::to_string(_index + 1));
    }
}

void UIRankWindowRankItem::InitItemBg()
{
    // The player's own row wins over its place: index 0 gives 1, index 7 gives 4, but the player
    // at index 0 gives 5.
    const int k = _data.isPlayer ? 5 : (_index >= 0 && _index <= 2 ? _index + 1 : 4);
    if (engine::Image* bg = _bg.Get()) {
        TaskScreens::SetSprite(bg, engine::Format("{0}itemBg_{1}", TexturePath::rank.str(), k));
    }
}

} // namespace Tarnwood
