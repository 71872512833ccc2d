/*
 * Answers whether a window should close on the back key, by joining a test of the keys pressed
 * this frame with a test of the window on top.
 */
#include "screens/lobby/WindowBackKey.h"

#include "engine/input/Input.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

bool WindowBackKey::Pressed(const UIWindow* window)
{
    return KeyDown() && IsCurrentWindow(window);
}

bool WindowBackKey::KeyDown()
{
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Return);
}

bool WindowBackKey::IsCurrentWindow(const UIWindow* window)
{
    // A null window must not equal a null CurrentWindow().
    if (window == nullptr) {
        return false;
    }
    UIController* ui = UIController::getInstance();
    UIPage* page = ui != nullptr ? ui->CurrentPage() : nullptr;
    return page != nullptr && page->CurrentWindow() == window;
}

} // namespace Tarnwood
