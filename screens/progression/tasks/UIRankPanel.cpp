/*
 * Draws the ranking list and, above all, the player's military rank with its reward steps and its
 * way to the next rank. InitMilitary works everything out from the player's points and the ids
 * already taken, and leaves the promotion found waiting, if there is one, in _boxMilitaryConfig
 * with _isHaveMaxBox. The promote button hands that row to the promotion popup and then records it
 * as taken. The military claim event leads back to InitMilitary, so the header follows the
 * recorded state.
 */
#include "screens/progression/tasks/UIRankPanel.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Color.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/progression/tasks/RankList.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UIMilitaryUpWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIRankPanel, engine::Behaviour>("Tarnwood.UIRankPanel");

// Changes only the opacity and keeps the image's own red, green and blue.
void SetAlpha(engine::Image* image, float alpha)
{
    if (image != nullptr) {
        engine::Color colour = image->GetColor();
        colour.a = alpha;
        image->SetColor(colour);
    }
}

// The first rank's health is written as a base value with an equals sign, that of later ranks as a
// gain with a plus sign.
std::string Health(bool firstRank, float developNum)
{
    return engine::Format("{0}{1}", firstRank ? "HP=" : "HP+", engine::ToString(developNum));
}

} // namespace

void UIRankPanel::Awake()
{
    if (ScrollRectEx* list = _rankScroll.Get()) {
        // The list's own view count is read once, before the first update, and this number is
        // handed to every later update.
        _viewCount = list->viewCount;
    }
    TaskScreens::Bind(_promoteBtn, this, &UIRankPanel::OnPromoteBtnClick);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Military_GainReward,
                                            EventHandler(this, &UIRankPanel::OnMilitaryClaim));
}

void UIRankPanel::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Military_GainReward,
                                               EventHandler(this, &UIRankPanel::OnMilitaryClaim));
}

void UIRankPanel::Init()
{
    // UpdateRankList has the signature of an event handler but does not read its argument, so an
    // event made on the spot will do.
    UpdateRankList(BaseEventArgs(EnumEventType::Event_Ranking_GainReward));
    InitMilitary();
}

void UIRankPanel::UpdateRankList(const BaseEventArgs&)
{
    RankList::Update(_rankScroll.Get(), _viewCount, _selfItem.Get());
}

void UIRankPanel::OnMilitaryClaim(const BaseEventArgs&)
{
    // The header is worked out from the start, so a promotion just recorded stops counting as
    // waiting and the next untaken one can take its place.
    InitMilitary();
}

void UIRankPanel::InitMilitary()
{
    PlayerMgr& player = PlayerMgr::Instance();
    const int exp = ScreenNumbers::WholePoints(player.MilitaryPoint());
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();

    // Cleared before the search, because a promotion found by an earlier call may have been taken
    // since.
    _isHaveMaxBox = false;
    _boxMilitaryConfig = nullptr;
    const auto opened = ranks.GetPassFirstMilitaryConfigsByExp(exp);
    if (opened.size() >= 2) {
        const std::vector<int>& taken = player.HadGainMilitaryIds();
        for (const auto& row : opened) {
            // Takes the first opened row that is neither of level 1 nor among the taken ids. If
            // levels 1, 2 and 3 are opened and the id of level 2 is taken, the level 3 row is the
            // one waiting. Several waiting promotions are therefore offered one at a time.
            if (row->lv != 1 && std::find(taken.begin(), taken.end(), row->id) == taken.end()) {
                _boxMilitaryConfig = row;
                _isHaveMaxBox = true;
                break;
            }
        }
    }
    const auto cur = ranks.GetMilitaryConfigByExp(exp);
    // Everything below reads the current row, so without one the header keeps what it shows.
    if (cur == nullptr) {
        engine::Log::Error("The military table has no rank for " + std::to_string(exp) + " points.");
        return;
    }
    TaskScreens::SetSprite(_curMilitaryIcon.Get(), TaskScreens::RankIconPath(cur->lv));
    TaskScreens::SetText(_curMilitrayText, Health(cur->lv == 1, cur->developNum));

    // Row 0 of a rank opens it; the rows after it are its reward steps. Cells past the rank's steps hide rather
    // than show another rank's steps.
    const auto steps = ranks.GetAllMilitaryConfigsByLv(cur->lv);
    for (size_t k = 0; k < _rewardItems.size(); ++k) {
        UIRankRewardItem* cell = _rewardItems[k].Get();
        if (cell == nullptr) {
            continue;
        }
        // The cell index is one behind the row index: with 4 rows, cells 0 to 2 show rows 1 to 3
        // and cell 3 is hidden. A rank with only its opening row hides all the cells.
        const bool shown = k + 1 < steps.size();
        TaskScreens::SetShown(cell->GetGameObject(), shown);
        if (shown) {
            cell->InitData(steps[k + 1]);
        }
    }

    std::shared_ptr<const MilitaryConfig> next;
    const bool top = cur->lv >= ranks.ConfigMaxLv();
    if (!top) {
        next = ranks.GetMilitaryConfigByLv(cur->lv + 1);
    }
    // At the top rank, or when the next level has no row, the table's last row stands in so that
    // the icon and texts still get values.
    if (next == nullptr && !ranks.Configs().empty()) {
        next = ranks.Configs().back();
    }
    if (next != nullptr) {
        TaskScreens::SetBar(_militraySlider.Get(), ScreenNumbers::Between(exp, cur->expNum, next->expNum));
        TaskScreens::SetText(_militraySlider_progressText, std::to_string(exp));
        TaskScreens::SetSprite(_nextMilitaryIcon.Get(), TaskScreens::RankIconPath(next->lv));
        TaskScreens::SetText(_nextMilitrayText, engine::Format("HP+{0}", engine::ToString(next->developNum)));
        TaskScreens::SetText(_nextMilitrayExpText, std::to_string(next->expNum));
    }
    // A waiting promotion takes the bar's place; the ranks around it are drawn all the same, so that the header
    // never shows the template's numbers.
    TaskScreens::SetShown(_militraySlider, !_isHaveMaxBox && !top);
    // This is the exact opposite of the bar's condition, so one of the two is asked for in each
    // case and never both.
    TaskScreens::SetShown(_promoteBtnGo, _isHaveMaxBox || top);
    // Tested before the top rank, so a player at the top with an untaken promotion still gets the
    // button. The icon is that of the waiting rank, which can be lower than the current one.
    if (_isHaveMaxBox) {
        SetAlpha(_promoteBtnGo.Get(), 1.0f);
        TaskScreens::SetShown(_promoteBtn, true);
        TaskScreens::SetShown(_militaryIcon_pro, true);
        const std::string icon = TaskScreens::RankIconPath(_boxMilitaryConfig->lv);
        TaskScreens::SetSprite(_militaryIcon_pro_anim.Get(), icon);
        TaskScreens::SetSprite(_militaryIcon_pro.Get(), icon);
        return;
    }
    // At the top with nothing waiting, the group shows the current rank's icon without a button,
    // as there is nothing left to claim.
    if (top) {
        TaskScreens::SetShown(_promoteBtnGo, true);
        SetAlpha(_promoteBtnGo.Get(), 1.0f);
        TaskScreens::SetShown(_promoteBtn, false);
        TaskScreens::SetShown(_militaryIcon_pro, true);
        TaskScreens::SetSprite(_militaryIcon_pro.Get(), TaskScreens::RankIconPath(cur->lv));
    } else {
        // Between ranks the group is already hidden above; its image is also made transparent and
        // its icon hidden. The other two branches set the alpha back to 1.
        SetAlpha(_promoteBtnGo.Get(), 0.0f);
        TaskScreens::SetShown(_militaryIcon_pro, false);
    }
}

void UIRankPanel::OnPromoteBtnClick()
{
    if (!_isHaveMaxBox || _boxMilitaryConfig == nullptr) {
        return;
    }
    // A copy of its own keeps the row alive: InitMilitary resets the member, and the military
    // claim event can run it before this method has finished with the row.
    const std::shared_ptr<const MilitaryConfig> row = _boxMilitaryConfig;
    UIController* ui = UIController::getInstance();
    UIMilitaryUpWindow* popup = ui != nullptr
                                    ? ui->OpenWindow<UIMilitaryUpWindow>(UIPrefabPath::UI_MilitaryUpWindow.str(),
                                                                         std::any(row), false, false, false)
                                    : nullptr;
    if (popup == nullptr) {
        // The popup rolls the promotion's box: without it the promotion stays waiting.
        engine::Log::Error("The promotion popup could not open; the promotion waits.");
        return;
    }
    // Recorded as the popup opens: however the popup closes, it rolls the box.
    PlayerMgr::Instance().GainMilitaryById(row->id);
}

} // namespace Tarnwood
