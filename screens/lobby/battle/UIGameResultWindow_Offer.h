#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
} // namespace engine
class MyButton;

namespace Tarnwood {

/// The result of a bounty battle (template "Prefabs/UI/UIGameResultWindow_Offer/UIGameResultWindow_Offer"), opened
/// on the battle HUD with the won flag: a win completes the bounty task; either way the stage type's icon shows and
/// the receive button (or the back key) leaves the battle. It grants nothing itself and does not pause the game.
class UIGameResultWindow_Offer : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<engine::CanvasGroup> _bgCanvas;
    engine::Ref<MyButton> _receiveBtn;
    engine::Ref<engine::GameObject> _winGo;
    engine::Ref<engine::Image> _stageTypeIcon_win;
    engine::Ref<engine::GameObject> _loseGo;
    engine::Ref<engine::Image> _stageTypeIcon_lose;

    void Awake() override;
    /// `arg` is the boxed won flag; empty does nothing more than reset the window.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Closes the window and leaves the battle (once).
    void OnReceiveBtnClick();

    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIGameResultWindow_Offer, UIWindow, _bgRect, _bgCanvas, _receiveBtn, _winGo,
                          _stageTypeIcon_win, _loseGo, _stageTypeIcon_lose)

private:
    bool _isCloseWin = false;
};

} // namespace Tarnwood
