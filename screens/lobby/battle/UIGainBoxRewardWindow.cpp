/*
 * Adds a chest picture, running totals in the cells and a guided claim button to the base reward
 * window. The work hangs on hooks: FillCell prepares a cell, AfterFill may hide the claim button
 * and start a timer, and BeforeClaim or OnLeave end what that timer began. _stepShown is true only
 * between showing the spotlight and one of those two endings.
 */
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"

#include "core/update/Extension.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/battle/UIGainBoxRewardWindowItem.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGainBoxRewardWindow, UIGainRewardWindowBase>("Tarnwood.UIGainBoxRewardWindow");

constexpr GuideType kStep = GuideType::ClickBoxRewardCloseBtn_405;
constexpr float kStepMask = 30.0f;

} // namespace

void UIGainBoxRewardWindow::SetBoxType(TreasureBoxType type)
{
    engine::Image* icon = _boxIcon.Get();
    if (icon == nullptr) {
        return;
    }
    switch (type) {
    case TreasureBoxType::Gold:
        icon->SetSprite(_goldSp);
        break;
    case TreasureBoxType::Silver:
        icon->SetSprite(_silverSp);
        break;
    case TreasureBoxType::Normal:
        icon->SetSprite(_normalSp);
        break;
    default:
        break;
    }
    // The native size comes from the sprite, so it has to be set after the swap.
    icon->SetNativeSize();
}

// Hands a chest cell the rewards of the cells already in _items, so that repeated rewards count on
// from each other. A cell of the plain type gets the base filling without totals.
void UIGainBoxRewardWindow::FillCell(UIGainRewardWindowItem& cell, const RewardConfigData& reward, int index)
{
    if (auto* box = dynamic_cast<UIGainBoxRewardWindowItem*>(&cell)) {
        std::vector<RewardConfigData> before;
        for (const auto& earlier : _items) {
            if (const UIGainRewardWindowItem* made = earlier.Get()) {
                before.push_back(made->Data());
            }
        }
        box->InitData(reward, index, before);
    } else {
        cell.InitData(reward, index);
    }
}

void UIGainBoxRewardWindow::AfterFill()
{
    // A second fill must not leave the first fill's timer running beside the new one.
    _guideTimer.ForceEnd();
    if (PlayerMgr::Instance().IsCompleteGuide(kStep)) {
        return;
    }
    if (MyButton* claim = _claimBtn.Get()) {
        claim->GetGameObject()->SetActive(false);
    }
    // The timer can outlast the window, so the callback holds a Ref and looks the window up again.
    const engine::Ref<UIGainBoxRewardWindow> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIGainBoxRewardWindow* window = self.Get();
            MyButton* claim = window != nullptr ? window->_claimBtn.Get() : nullptr;
            // Once closing has begun, the button stays hidden and no spotlight is opened.
            if (claim == nullptr || window->_isCloseWin) {
                return;
            }
            claim->GetGameObject()->SetActive(true);
            // Raised here and lowered again in OnLeave if the window goes while the step is up.
            GuideCtrl::RaiseControl(claim->GetTransform());
            if (GuideCtrl* guide = GuideCtrl::Instance()) {
                guide->GuideClick(claim->GetTransform(), kStep, kStepMask, true, {});
                window->_stepShown = true;
            }
        },
        nullptr, true);
}

// Ends the step on a claim. Clearing _stepShown first keeps a later OnLeave from closing the guide
// a second time.
void UIGainBoxRewardWindow::BeforeClaim()
{
    _guideTimer.ForceEnd();
    _stepShown = false;
    if (PlayerMgr::Instance().IsCompleteGuide(kStep)) {
        return;
    }
    MyButton* claim = _claimBtn.Get();
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->EndStepAt(claim != nullptr ? claim->GetTransform() : nullptr, kStep);
    }
}

void UIGainBoxRewardWindow::OnLeave()
{
    _guideTimer.ForceEnd();
    if (!_stepShown) {
        return;
    }
    // A window taken away while its step is up must not leave the spotlight over the screen without its button.
    _stepShown = false;
    GuideCtrl* guide = GuideCtrl::Instance();
    // The guide may have moved on to another step by now, whose spotlight must stay.
    if (guide != nullptr && guide->CurGuideType() == kStep) {
        guide->CloseGuideWindow();
    }
    if (MyButton* claim = _claimBtn.Get()) {
        GuideCtrl::LowerControl(claim->GetTransform());
    }
}

void UIGainBoxRewardWindow::CloseSelf()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIGainBoxRewardWindow>();
    }
}

} // namespace Tarnwood
