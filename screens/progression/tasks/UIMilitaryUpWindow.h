#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/config/rows/MilitaryConfig.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <any>
#include <memory>

namespace Tarnwood {

/// The promotion popup (template "Prefabs/UI/UIMilitaryUpWindow/UIMilitaryUpWindow"), opened with the rank reached
/// (a std::shared_ptr<const MilitaryConfig>): the rank's badge and the health before and after it. Continue (and any
/// other way of closing it: Escape, Return) closes it and rolls a gold box, shown in the chest reward window. The
/// promotion itself is recorded by the opener.
class UIMilitaryUpWindow : public UIWindow
{
public:
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::Image> _lightImg;
    engine::Ref<MyButton> _continueBtn;
    engine::Ref<engine::Image> _militaryIcon;
    engine::Ref<MyTMP> _leftLvText;
    engine::Ref<MyTMP> _rightLvText;

    /// Binds continue.
    void Awake() override;
    /// Plays the rank-up sound and shows the rank of the argument (nothing more without one).
    void InitWindow(const std::any& arg) override;
    /// The back key acts as continue.
    void Update() override;
    /// Closes the popup, then rolls a gold box and opens the chest reward window with it.
    void OnContinueBtnClick();

    /// The rank shown (null when opened without one).
    const std::shared_ptr<const MilitaryConfig>& Config() const { return _curMilitaryConfig; }
    /// Closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIMilitaryUpWindow, UIWindow, _bg, _lightImg, _continueBtn, _militaryIcon, _leftLvText,
                          _rightLvText)

private:
    void OnClosing();
    void RollBox();

    std::shared_ptr<const MilitaryConfig> _curMilitaryConfig;
    bool _isCloseWin = false;
    bool _rolled = false;
    bool _backKeyPending = false;
};

} // namespace Tarnwood
