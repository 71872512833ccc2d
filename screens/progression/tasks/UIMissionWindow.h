#pragma once

#include "screens/progression/tasks/UIBattlePassWindowBase.h"

namespace Tarnwood {

/// The pass levels alone (template "Prefabs/UI/UIMissionWindow/UIMissionWindow"): the shared header (showing the
/// level reached) and balances, the level list and a claim-all button shown while any level can be claimed.
class UIMissionWindow : public UIBattlePassWindowBase
{
public:
    engine::Ref<MyButton> _onceGainBtn;

    /// The shared set-up and the claim-all button.
    void Awake() override;
    /// Balances, level list, header, claim-all button and countdown; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// Shows the claim-all button while a level can be claimed.
    void InitOnceGainBtn();

    ENGINE_FIELDS_DERIVED(UIMissionWindow, UIBattlePassWindowBase, _onceGainBtn)

protected:
    bool ShowsLevelReached() const override { return true; }
    void OnBattlePoint(const BaseEventArgs& args) override;

private:
    void OnClaimAll();
};

} // namespace Tarnwood
