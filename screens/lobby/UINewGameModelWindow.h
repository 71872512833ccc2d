#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class Image;
class Transform;
} // namespace engine
class MyButton;

namespace Tarnwood {

/// The window that introduces the Special Ops mode during the tutorial (template
/// "Prefabs/UI/UINewGameModelWindow/UINewGameModelWindow"). Opened with the transform the mode's icon flies to
/// (the lobby's Special Ops toggle); closing flies the icon there and, when the flight lands, completes tutorial
/// step CloseNewGameModelWin_208 with its end event. The window closes at once, before the flight ends.
class UINewGameModelWindow : public UIWindow
{
public:
    /// The close button.
    engine::Ref<MyButton> _closeBtn;
    /// The mode's icon, whose sprite flies.
    engine::Ref<engine::Image> _icon;
    /// Where the icon flies to (given on opening).
    engine::Ref<engine::Transform> _endPos;

    /// Binds the close button.
    void Awake() override;
    /// Takes `arg` as the flight's target when it holds an engine::Transform*.
    void InitWindow(const std::any& arg) override;
    /// Flies the icon, then completes step 208; closes the window at once.
    void OnCloseBtnClick();

    ENGINE_FIELDS_DERIVED(UINewGameModelWindow, UIWindow, _closeBtn, _icon, _endPos)
};

} // namespace Tarnwood
