/*
 * Puts the claim-all button on top of the shared pass window. The player data decides whether it
 * shows, and it is asked again on opening, on each battle-point event and after each claim.
 */
#include "screens/progression/tasks/UIMissionWindow.h"

#include "engine/resources/Registration.h"
#include "game/player/PlayerMgr.h"
#include "screens/progression/tasks/TaskScreens.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIMissionWindow, UIBattlePassWindowBase>("Tarnwood.UIMissionWindow");

} // namespace

void UIMissionWindow::Awake()
{
    UIBattlePassWindowBase::Awake();
    TaskScreens::Bind(_onceGainBtn, this, &UIMissionWindow::OnClaimAll);
}

void UIMissionWindow::InitWindow(const std::any&)
{
    OpenCommon();
    InitBattleScroll();
    InitInfo();
    InitOnceGainBtn();
    InitDownTime();
}

void UIMissionWindow::InitOnceGainBtn()
{
    TaskScreens::SetShown(_onceGainBtn, PlayerMgr::Instance().IsHaveBattleRewardCanGain());
}

void UIMissionWindow::OnBattlePoint(const BaseEventArgs& args)
{
    UIBattlePassWindowBase::OnBattlePoint(args);
    // Runs after the base has handled the event, as new points can make a level claimable.
    InitOnceGainBtn();
}

void UIMissionWindow::OnClaimAll()
{
    OnOnceGainBtnClick();
    InitOnceGainBtn();
}

} // namespace Tarnwood
