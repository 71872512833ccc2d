#pragma once

#include <functional>

namespace engine {
class RectTransform;
}

namespace Tarnwood {

/// What the windows opened on the lobby's main page ask of it from below it: where flying military points land. The
/// main page installs its answer while it lives; without a page the calls do nothing.
class MainPageLink
{
public:
    using FxRectHook = std::function<void(engine::RectTransform* militaryTarget)>;

    /// Installs the page's answer for `owner` (replacing any other).
    static void Install(const void* owner, FxRectHook hook);
    /// Removes the answer when `owner` installed it.
    static void Uninstall(const void* owner);
    /// Points the page's flying-coin targets at its counters, with military points landing on `militaryTarget`
    /// (null: the page's own military icon).
    static void InitUIFxRect(engine::RectTransform* militaryTarget);
};

} // namespace Tarnwood
