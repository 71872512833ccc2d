#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class RectTransform;
}
class MyButton;

namespace Tarnwood {

/// The confirmation the main page's back key opens (template "Prefabs/UI/UIQuitWindow/UIQuitWindow"): confirming
/// saves the player record and quits the application; the close and cancel buttons, Escape and Return close it.
/// A window reopened while still parked ignores the back key for its first second, so the press that reopened it
/// cannot close it at once.
class UIQuitWindow : public UIWindow
{
public:
    /// Seconds of real time after each opening before the back key may close a window that was closed before.
    static constexpr float kBackKeyGuard = 1.0f;

    /// The full-screen backdrop.
    engine::Ref<engine::RectTransform> _bg;
    /// The dialog, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The close cross.
    engine::Ref<MyButton> _closeBtn;
    /// Cancel.
    engine::Ref<MyButton> _cancleBtn;
    /// Quit.
    engine::Ref<MyButton> _yesBtn;

    /// Adds the dialog's scale-in and binds the buttons.
    void Awake() override;
    /// Starts the one-second timer that lets the back key close the window again.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Ends the timer.
    void OnDestroy() override;

    /// Closes the window.
    void OnCloseBtnClick();
    /// Saves the record, then quits.
    void OnYesBtnClick();
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIQuitWindow, UIWindow, _bg, _bgImgRect, _closeBtn, _cancleBtn, _yesBtn)

private:
    bool _isCloseWin = false;
    ArcadeFramework::TimerEventHandle _guardTimer;
};

} // namespace Tarnwood
