/*
 * Runs a two-tab window: the leaderboard with the player's pinned row, and the list of leaderboard
 * rewards. Switching a toggle on shows its page and rebuilds that page's list; the toggle going
 * off is ignored. InitWindow leads to the leaderboard whether or not its toggle was on already. A
 * reward claim event refreshes the badge and the reward list, and _isCloseWin stops the back key
 * from asking for a second close.
 */
#include "screens/progression/tasks/UIRankWindow.h"

#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Ease.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/tasks/RankList.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIRankWindow, UIWindow>("Tarnwood.UIRankWindow");

} // namespace

void UIRankWindow::Awake()
{
    // The background scales from 0 to 1 when the window opens.
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    TaskScreens::Bind(_closeBtn, this, &UIRankWindow::OnCloseBtnClick);
    if (engine::Toggle* rank = _rankToggle.Get()) {
        rank->onValueChanged.Add(engine::Action<bool>(this, &UIRankWindow::OnRankToggleClick));
    }
    if (engine::Toggle* reward = _rewardToggle.Get()) {
        reward->onValueChanged.Add(engine::Action<bool>(this, &UIRankWindow::OnRewardToggleClick));
    }
    if (ScrollRectEx* list = _rankScroll.Get()) {
        // The template's cell count is kept here because the lists' viewCount is overwritten
        // later. Taking it from the list at each rebuild would let one short list shrink the count
        // for good: a template of 8 cut to 3 would stay at 3 when 10 entries arrive.
        _viewCount = list->viewCount;
    }
    if (ScrollRectEx* list = _rewardScroll.Get()) {
        _rewardViewCount = list->viewCount;
    }
    // Hooked to OnClose so that a close started elsewhere than in OnCloseBtnClick sets the flag
    // too.
    OnClose.Add(engine::Action<>(this, &UIRankWindow::OnClosing));
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Ranking_GainReward,
                                            EventHandler(this, &UIRankWindow::UpdateRewardList));
}

void UIRankWindow::OnDestroy()
{
    // Removed before the base class tears down, so that a later claim does not call into a
    // destroyed window.
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Ranking_GainReward,
                                               EventHandler(this, &UIRankWindow::UpdateRewardList));
    UIWindow::OnDestroy();
}

void UIRankWindow::OnClosing()
{
    _isCloseWin = true;
}

void UIRankWindow::InitWindow(const std::any&)
{
    // The window may be opened again after a close, and the flag left from that close would keep
    // the back key dead.
    _isCloseWin = false;
    engine::Toggle* rank = _rankToggle.Get();
    if (rank != nullptr && !rank->IsOn()) {
        // The toggle's handler plays the tab sound rule and builds the list.
        rank->SetIsOn(true);
    } else {
        // Already on (a window opened again): the toggle does not fire, the list is rebuilt all the same.
        ShowRankTab(true);
        // UpdateRankList ignores its argument; the event is passed just to fit the listener
        // signature, here and in the toggle handlers.
        UpdateRankList(BaseEventArgs(EnumEventType::Event_Ranking_GainReward));
    }
}

void UIRankWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

// The pinned row is not part of the scroll list, so it has to be shown and hidden along with the
// leaderboard separately.
void UIRankWindow::ShowRankTab(bool rankTab)
{
    TaskScreens::SetShown(_rankScroll, rankTab);
    if (UIRankWindowRankItem* self = _selfItem.Get()) {
        TaskScreens::SetShown(self->GetGameObject(), rankTab);
    }
    TaskScreens::SetShown(_rewardScroll, !rankTab);
}

void UIRankWindow::OnRankToggleClick(bool isOn)
{
    // The toggle reports going off as well; the page is changed by the toggle that goes on.
    if (!isOn) {
        return;
    }
    ShowRankTab(true);
    TaskScreens::PlayTabAudio(_isFirst);
    UpdateRankList(BaseEventArgs(EnumEventType::Event_Ranking_GainReward));
}

void UIRankWindow::OnRewardToggleClick(bool isOn)
{
    if (!isOn) {
        return;
    }
    ShowRankTab(false);
    TaskScreens::PlayTabAudio(_isFirst);
    UpdateRewardList(BaseEventArgs(EnumEventType::Event_Ranking_GainReward));
}

void UIRankWindow::UpdateRankList(const BaseEventArgs&)
{
    RankList::Update(_rankScroll.Get(), _viewCount, _selfItem.Get());
}

void UIRankWindow::UpdateRewardList(const BaseEventArgs&)
{
    // The badge is checked ahead of the list test, so it is brought up to date even when no reward
    // list is set.
    if (UIFramework::RedDotItem* dot = _rankDotItem.Get()) {
        dot->Check();
    }
    ScrollRectEx* list = _rewardScroll.Get();
    if (list == nullptr) {
        return;
    }
    const int count = static_cast<int>(PlayerMgr::Instance().RankingRewardDatas().size());
    // No more cells than entries are asked for: with a template count of 8, 3 entries give 3 cells
    // and 20 entries give 8.
    list->viewCount = std::min(_rewardViewCount, count);
    list->UpdateContne(count);
}

void UIRankWindow::OnCloseBtnClick()
{
    // Set before the request, so that Update does not answer another back key while the window
    // closes.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIRankWindow>();
    }
}

} // namespace Tarnwood
