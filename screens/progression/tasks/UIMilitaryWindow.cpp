/*
 * Lists the military ranks against the player's points. The window sets the list to one cell per
 * rank level, and a cell fills itself from the table when it is given its index. The window and
 * the cells subscribe to the points event separately: the window rewrites its total, while a cell
 * redraws its own reached state and bar. Awake has to run before InitWindow, because it keeps the
 * cell count that InitScroll needs.
 */
#include "screens/progression/tasks/UIMilitaryWindow.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UIMissionExpPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kWindowRegistration = engine::RegisterComponent<UIMilitaryWindow, UIWindow>("Tarnwood.UIMilitaryWindow");
const auto kItemRegistration =
    engine::RegisterComponent<UIMilitaryWindowItem, ScrollRectItem>("Tarnwood.UIMilitaryWindowItem");

} // namespace

// --- a rank row ---

void UIMilitaryWindowItem::Awake()
{
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Player_MilitaryPoint,
                                            EventHandler(this, &UIMilitaryWindowItem::OnMilitaryPoint));
}

void UIMilitaryWindowItem::OnDestroy()
{
    // Removal passes a newly built handler with the same target and method as in Awake, so the two
    // calls must be changed together.
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Player_MilitaryPoint,
                                               EventHandler(this, &UIMilitaryWindowItem::OnMilitaryPoint));
}

void UIMilitaryWindowItem::OnMilitaryPoint(const BaseEventArgs&)
{
    InitData();
}

void UIMilitaryWindowItem::SetIndex(int32_t value)
{
    // InitData reads _index, so the base class has to take the new value first.
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UIMilitaryWindowItem::InitData()
{
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    // Indices start at 0 and levels at 1, so cell 0 shows level 1 and cell 4 shows level 5.
    const auto config = ranks.GetMilitaryConfigByLv(_index + 1);
    if (config == nullptr) {
        return;
    }
    _config = config;
    TaskScreens::SetSprite(_titleBg.Get(), TexturePath::military.str() + config->titleBg);
    TaskScreens::SetText(_titleText, TaskScreens::Text(config->nameId));
    TaskScreens::SetSprite(_icon.Get(), TaskScreens::RankIconPath(config->lv));
    TaskScreens::SetText(_expText, std::to_string(config->expNum));
    const Foundation::Long2 points = PlayerMgr::Instance().MilitaryPoint();
    // The threshold itself counts: 200 points reach a rank that asks for 200.
    const bool reached = points >= Foundation::Long2(config->expNum);
    // This is the rank's own share of health, not a running total, so rows might read HP=100,
    // HP+20, HP+30.
    TaskScreens::SetText(_roleAttText, TaskScreens::Coloured(reached ? "#9BFF2F" : "#FFFFFF",
                                                             engine::Format("{0}{1}", _index == 0 ? "HP=" : "HP+",
                                                                            engine::ToString(config->developNum))));
    if (engine::Image* bg = _expBg.Get()) {
        const std::shared_ptr<engine::Sprite>& sprite = reached ? _expBgSp_1 : _expBgSp_2;
        if (sprite) {
            bg->SetSprite(sprite);
        }
    }
    TaskScreens::SetShown(_finishGo.Get(), reached);
    TaskScreens::SetShown(_expSlider, _index > 0);
    if (_index == 0) {
        return;
    }
    // The zero-based index is also the level before this one: cell 3 shows level 4 and takes level
    // 3 as the bar's start. prevExp points into prev, which must stay alive until StepFill has
    // returned; a missing level passes null.
    const auto prev = ranks.GetMilitaryConfigByLv(_index);
    const int* prevExp = prev != nullptr ? &prev->expNum : nullptr;
    TaskScreens::SetBar(_expSlider.Get(), TaskScreens::StepFill(points, prevExp, config->expNum));
}

// --- the window ---

void UIMilitaryWindow::Awake()
{
    TaskScreens::Bind(_backBtn, this, &UIMilitaryWindow::OnBackBtnClick);
    TaskScreens::Bind(_buyExpBtn, this, &UIMilitaryWindow::OnBuyExpBtnClick);
    if (ScrollRectEx* list = _militaryScrollEx.Get()) {
        // InitScroll overwrites the list's viewCount, so the template's value is kept here.
        // Otherwise a list once cut from 8 to 5 could not grow back.
        _viewCount = list->viewCount;
    }
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Player_MilitaryPoint,
                                            EventHandler(this, &UIMilitaryWindow::OnMilitaryPoint));
}

void UIMilitaryWindow::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Player_MilitaryPoint,
                                               EventHandler(this, &UIMilitaryWindow::OnMilitaryPoint));
    // The override hides the base teardown, so it has to be called explicitly.
    UIWindow::OnDestroy();
}

void UIMilitaryWindow::InitWindow(const std::any&)
{
    _isCloseWin = false;
    InitExp();
    InitScroll();
}

void UIMilitaryWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnBackBtnClick();
    }
}

void UIMilitaryWindow::OnMilitaryPoint(const BaseEventArgs&)
{
    // The rows answer the same event themselves, so the list is not rebuilt here.
    InitExp();
}

void UIMilitaryWindow::InitExp()
{
    TaskScreens::SetText(_expText, Long2Tools::ToString(PlayerMgr::Instance().MilitaryPoint(), 0));
}

void UIMilitaryWindow::InitScroll()
{
    ScrollRectEx* list = _militaryScrollEx.Get();
    if (list == nullptr) {
        return;
    }
    // One row per rank level (the table has several rows per level).
    const int count = std::max(MilitaryConfigMgr::Instance().ConfigMaxLv(), 0);
    // No more cells than ranks: a template count of 8 with 5 ranks gives 5. The limit is set
    // before UpdateContne so that the update works with it.
    list->viewCount = std::min(_viewCount, count);
    list->UpdateContne(count);
}

void UIMilitaryWindow::OnBackBtnClick()
{
    // Set even when there is no controller; from here on Update ignores the back key.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIMilitaryWindow>();
    }
}

// This window is not closed here. If the points change while the popup is up, the total and the
// rows follow through the points event.
void UIMilitaryWindow::OnBuyExpBtnClick()
{
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
    if (UIController* ui = UIController::getInstance()) {
        ui->OpenWindow<UIMissionExpPopup>(UIPrefabPath::UI_MissionExpPopup.str(), std::any(), false, false, false);
    }
}

} // namespace Tarnwood
