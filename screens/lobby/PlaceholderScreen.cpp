/*
 * Provides a simple window and panel with a close button. The button and the back key both end in
 * OnCloseBtnClick, which closes the window through the current page. That works just for a window
 * the page itself lists, so InitWindow shows the button by the same test, while the panel hides
 * its button for good.
 */
#include "screens/lobby/PlaceholderScreen.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

#include <typeindex>

namespace Tarnwood {

namespace {

const auto kWindowRegistration = engine::RegisterComponent<PlaceholderWindow, UIWindow>("Tarnwood.PlaceholderWindow");
const auto kPanelRegistration =
    engine::RegisterComponent<PlaceholderPanel, engine::Behaviour>("Tarnwood.PlaceholderPanel");

} // namespace

void PlaceholderWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &PlaceholderWindow::OnCloseBtnClick));
    }
}

void PlaceholderWindow::InitWindow(const std::any&)
{
    _isCloseWin = false;
    if (MyButton* close = _closeBtn.Get()) {
        close->GetGameObject()->SetActive(IsPageWindow());
    }
}

void PlaceholderWindow::Update()
{
    // Once closing has begun the flag keeps the back key from asking again; InitWindow clears it
    // for the next showing.
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void PlaceholderWindow::OnCloseBtnClick()
{
    UIController* ui = UIController::getInstance();
    UIPage* page = ui != nullptr ? ui->CurrentPage() : nullptr;
    if (page == nullptr || !IsPageWindow()) {
        return;
    }
    _isCloseWin = true;
    // typeid(*this) is the runtime type, so a derived window is closed under its own type.
    page->CloseWindowByType(std::type_index(typeid(*this)));
}

bool PlaceholderWindow::IsPageWindow() const
{
    UIController* ui = UIController::getInstance();
    UIPage* page = ui != nullptr ? ui->CurrentPage() : nullptr;
    // The pointer is compared because the page finds windows by type: a different instance of the
    // same type would otherwise be closed in place of this one.
    return page != nullptr && page->GetWindowByType(std::type_index(typeid(*this))) == this;
}

void PlaceholderPanel::Awake()
{
    if (MyButton* close = _closeBtn.Get()) {
        close->GetGameObject()->SetActive(false);
    }
}

} // namespace Tarnwood
