/*
 * Shows the cached drop-rate rows in a scrolling list and closes on the button or the back key.
 * Awake remembers the template's cell count, which InitScroll later uses as the upper limit, so
 * Awake has to run before InitData. The closing flag is shared by both ways of closing.
 */
#include "screens/progression/shop/UIChestProbabilityWindow.h"

#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "game/rules/TreasureBoxHelper.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIChestProbabilityWindow, UIWindow>("Tarnwood.UIChestProbabilityWindow");

} // namespace

void UIChestProbabilityWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (ScrollRectEx* list = _scrollEx.Get()) {
        // Saved because InitScroll overwrites the list's own viewCount.
        _viewCount = list->viewCount;
    }
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIChestProbabilityWindow::OnCloseBtnClick));
    }
}

void UIChestProbabilityWindow::InitWindow(const std::any&)
{
    _isCloseWin = false;
}

void UIChestProbabilityWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIChestProbabilityWindow::InitData(const std::any&)
{
    InitScroll();
}

void UIChestProbabilityWindow::InitScroll()
{
    ScrollRectEx* list = _scrollEx.Get();
    if (list == nullptr) {
        return;
    }
    const int count = static_cast<int>(TreasureBoxHelper::Instance().BoxInfoConfigs.size());
    // The limit is the saved count, not the list's current one. With a template count of 8, 5 rows
    // give 5 cells, and 12 rows afterwards give 8 again instead of staying at 5.
    list->viewCount = std::min(_viewCount, count);
    list->UpdateContne(count);
}

void UIChestProbabilityWindow::OnCloseBtnClick()
{
    // Set before the close request, so Update ignores further back-key presses while the window
    // goes away.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIChestProbabilityWindow>();
    }
}

} // namespace Tarnwood
