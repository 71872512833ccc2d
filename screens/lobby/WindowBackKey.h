#pragma once

class UIWindow;

namespace Tarnwood {

/// The back-key rule of the lobby's windows: a window closes as by its close button when Escape or Return went
/// down this frame while it is the current window of the current page. Each window also keeps its own flag that
/// closing has begun, so a second press during the close animation does nothing.
class WindowBackKey
{
public:
    /// Escape or Return went down this frame and `window` is the current page's current window.
    static bool Pressed(const UIWindow* window);
    /// Escape or Return went down this frame.
    static bool KeyDown();
    /// `window` is the current page's current window.
    static bool IsCurrentWindow(const UIWindow* window);
};

} // namespace Tarnwood
