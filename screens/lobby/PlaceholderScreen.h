#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"

#include <any>

namespace Tarnwood {

/// A lobby window whose full screen lands in a later version: a titled panel that scales in and closes by its close
/// button, Escape or Return. The template "Prefabs/UI/Components/PlaceholderWindow" is its frame; each screen's
/// template adds its class and title. When the main page shows one as the panel of a bottom tab (not as a window of
/// the page), the close button is hidden: the tab bar leaves it.
class PlaceholderWindow : public UIWindow
{
public:
    /// The panel, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The close cross.
    engine::Ref<MyButton> _closeBtn;

    /// Adds the panel's scale-in and binds the close button.
    void Awake() override;
    /// Shows the close button only while the window is one of the current page's windows.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Closes the window through the page that holds it.
    void OnCloseBtnClick();
    /// Whether closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(PlaceholderWindow, UIWindow, _bgImgRect, _closeBtn)

private:
    bool IsPageWindow() const;

    bool _isCloseWin = false;
};

/// The same frame for a tab panel that is a plain behaviour of the main page (template
/// "Prefabs/UI/Components/PlaceholderPanel"): a titled panel without a close button, refreshed by Init whenever its
/// tab is shown.
class PlaceholderPanel : public engine::Behaviour
{
public:
    /// The close cross of the shared frame (hidden: the tab bar leaves the panel).
    engine::Ref<MyButton> _closeBtn;

    /// Hides the close button.
    void Awake() override;

    ENGINE_FIELDS_DERIVED(PlaceholderPanel, engine::Behaviour, _closeBtn)
};

} // namespace Tarnwood
