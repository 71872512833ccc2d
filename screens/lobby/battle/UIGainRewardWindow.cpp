/*
 * Adapts the shared reward window to plain cells and adds an optional second button layout for a
 * doubled claim. Filling, claiming and granting stay in the base; this code binds the extra
 * buttons to the base's handlers, fills cells without totals and closes by its own type.
 */
#include "screens/lobby/battle/UIGainRewardWindow.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGainRewardWindow, UIGainRewardWindowBase>("Tarnwood.UIGainRewardWindow");

} // namespace

void UIGainRewardWindow::Awake()
{
    UIGainRewardWindowBase::Awake();
    if (MyButton* plain = _claimBtn_2.Get()) {
        // The handlers are members of the base, so `this` is cast to the base to match the member
        // pointer's type.
        plain->onClick.Add(
            engine::Action<>(static_cast<UIGainRewardWindowBase*>(this), &UIGainRewardWindowBase::OnClaimBtnClick));
    }
    if (MyButton* ads = _claimBtn_ads.Get()) {
        ads->onClick.Add(
            engine::Action<>(static_cast<UIGainRewardWindowBase*>(this), &UIGainRewardWindowBase::OnClaimBtnAdsClick));
    }
}

void UIGainRewardWindow::InitWindow(const std::any& arg)
{
    UIGainRewardWindowBase::InitWindow(arg);
    if (engine::GameObject* group = _doubleGo.Get()) {
        group->SetActive(false);
    }
}

// Call it after InitWindow, which shows the single claim button again and hides this group.
void UIGainRewardWindow::SetDoubleWin()
{
    if (MyButton* claim = _claimBtn.Get()) {
        claim->GetGameObject()->SetActive(false);
    }
    if (engine::GameObject* group = _doubleGo.Get()) {
        group->SetActive(true);
    }
}

void UIGainRewardWindow::FillCell(UIGainRewardWindowItem& cell, const RewardConfigData& reward, int index)
{
    cell.InitData(reward, index);
}

void UIGainRewardWindow::CloseSelf()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIGainRewardWindow>();
    }
}

} // namespace Tarnwood
