#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "screens/progression/weapons/IFuncButtonState.h"
#include "ui/widgets/MyButton.h"

#include <memory>
#include <string>

namespace Tarnwood {

class WeaponData;

/// What the five action buttons of a weapon card share: the bound weapon, the button that is the face's own
/// (`_selfBtn`), hiding on Init and Exit, and showing on Enter. Each subclass fills its face in Enter.
class UIFuncBtn_Weapon : public engine::Behaviour, public IFuncButtonState
{
public:
    /// The face's own button.
    engine::Ref<MyButton> _selfBtn;

    /// Keeps `data` and the tap callback (may be empty; the Info, Get and Upgrade faces call it first on a tap) and
    /// hides the button.
    void Init(const std::shared_ptr<WeaponData>& data, engine::Action<> onSelfBtnClickAction = {});
    /// Hides the button.
    void Exit() override;

    /// The bound weapon (null before the first Init).
    const std::shared_ptr<WeaponData>& Data() const { return _data; }

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon, engine::Behaviour, _selfBtn)

protected:
    /// Shows the button's object.
    void Show();
    /// Opens the weapon detail window with the bound weapon (nothing without one).
    void OpenDetailWindow() const;

    /// Adds `handler` to the taps of `button` (nothing when the template left it unset).
    static void BindTap(const engine::Ref<MyButton>& button, engine::Action<> handler);
    /// Shows or hides a button's object (nothing when unset).
    static void SetButtonShown(const engine::Ref<MyButton>& button, bool shown);
    /// "held/cost", the piece text of the faces.
    static std::string PieceProgress(int held, int cost);
    /// Runs the tap callback given to Init, when there is one.
    void InvokeSelfBtnClickAction() const;

    std::shared_ptr<WeaponData> _data;
    engine::Action<> _onSelfBtnClickAction;
};

} // namespace Tarnwood
