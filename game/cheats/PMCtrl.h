#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

#include <string_view>

namespace Tarnwood {

class UIPMWindow;

/// The developer panel's controller: Init puts the panel (template "Prefabs/UI/UIPMWindow/UIPMWindow") over every
/// screen, in the UI controller's effect root, closed but with its open button showing. Nothing in the game calls
/// it; the developer start option does. Main thread only.
class PMCtrl : public Singleton<PMCtrl>
{
public:
    /// The panel's template.
    static constexpr std::string_view kWindowPath = "Prefabs/UI/UIPMWindow/UIPMWindow";

    /// CreateWindow.
    void Init() override;
    /// Makes the panel (once) and closes it; logged when the template or the UI is missing.
    void CreateWindow();
    /// Applies the record's screen-hiding toggle.
    void UpdateUIState();
    /// Hides every page, window and popup and lets touches through them (true), or shows them again (false).
    void UpdateUIState(bool value);
    /// Shows the screens again.
    void RecoverUIState();

    /// The panel, or null before Init (or once the UI is gone).
    UIPMWindow* Window() const { return _window.Get(); }

private:
    friend class Singleton<PMCtrl>;
    PMCtrl() = default;

    engine::Ref<UIPMWindow> _window;
};

} // namespace Tarnwood
