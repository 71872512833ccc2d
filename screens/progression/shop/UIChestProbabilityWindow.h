#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class RectTransform;
}
class MyButton;
class ScrollRectEx;

namespace Tarnwood {

/// What a shop chest can hold (template "Prefabs/UI/UIChestProbabilityWindow/UIChestProbabilityWindow"): one row
/// per drop-rate row of the box chosen last with TreasureBoxHelper::SetCurBoxInfoType, in a recycling list.
class UIChestProbabilityWindow : public UIWindow
{
public:
    /// The dialog, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The list of rows.
    engine::Ref<ScrollRectEx> _scrollEx;
    /// Closes the window.
    engine::Ref<MyButton> _closeBtn;

    /// Keeps the list's cell count of the template, adds the scale-in and binds the close button.
    void Awake() override;
    /// Clears the closing flag; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// Takes the opener's boxed integer (the list does not depend on it) and shows the rows.
    void InitData(const std::any& arg);
    /// Rebuilds the list for the cached rows, with no more cells than the template has.
    void InitScroll();
    /// Closes the window.
    void OnCloseBtnClick();

    /// The list's cell count as the template gives it.
    int ViewCount() const { return _viewCount; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIChestProbabilityWindow, UIWindow, _bgImgRect, _scrollEx, _closeBtn)

private:
    int _viewCount = 0;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
