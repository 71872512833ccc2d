/*
 * Asks before leaving the game: the close and cancel buttons share one handler, while yes records
 * the player and quits. `_isCloseWin` gates the back key: closing sets it, and a timer started by
 * the next opening clears it after a short guard time.
 */
#include "screens/lobby/UIQuitWindow.h"

#include "core/update/Extension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIQuitWindow, UIWindow>("Tarnwood.UIQuitWindow");

void Bind(const engine::Ref<MyButton>& button, UIQuitWindow* window, void (UIQuitWindow::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, method));
    }
}

} // namespace

void UIQuitWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    Bind(_closeBtn, this, &UIQuitWindow::OnCloseBtnClick);
    Bind(_cancleBtn, this, &UIQuitWindow::OnCloseBtnClick);
    Bind(_yesBtn, this, &UIQuitWindow::OnYesBtnClick);
}

void UIQuitWindow::InitWindow(const std::any&)
{
    // Ended before the member is overwritten, so that the guard of an earlier opening does not run
    // beside the new one.
    _guardTimer.ForceEnd();
    const engine::Ref<UIQuitWindow> self(this);
    // Until this timer fires, the flag keeps the value the last close gave it, so the key press
    // that opened the window cannot also close it.
    _guardTimer = ArcadeFramework::Extension::StartTimer(
        this, kBackKeyGuard, 1,
        [self] {
            // The window may be gone when the timer fires, hence the check through the Ref.
            if (UIQuitWindow* window = self.Get()) {
                window->_isCloseWin = false;
            }
        },
        nullptr, true);
}

void UIQuitWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIQuitWindow::OnDestroy()
{
    _guardTimer.ForceEnd();
}

void UIQuitWindow::OnCloseBtnClick()
{
    // The guard of this opening must not clear the flag while the window is parked: the key press that brings the
    // window back could otherwise close it at once.
    _guardTimer.ForceEnd();
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIQuitWindow>();
    }
}

void UIQuitWindow::OnYesBtnClick()
{
    // Recorded before the quit is asked for, because code after it cannot count on running.
    PlayerMgr::Instance().RecordPlayer();
    engine::Application::Quit();
}

} // namespace Tarnwood
