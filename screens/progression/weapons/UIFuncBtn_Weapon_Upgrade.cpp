/*
 * Draws the level and pieces of a weapon that is ready to level up, and leads a tap to the detail
 * window. No piece or coin is spent here.
 */
#include "screens/progression/weapons/UIFuncBtn_Weapon_Upgrade.h"

#include "engine/resources/Registration.h"
#include "engine/ui/TmpText.h"
#include "game/rules/WeaponData.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIFuncBtn_Weapon_Upgrade, UIFuncBtn_Weapon>("Tarnwood.UIFuncBtn_Weapon_Upgrade");

} // namespace

void UIFuncBtn_Weapon_Upgrade::Awake()
{
    BindTap(_selfBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Upgrade::OnSelfBtnClick));
}

void UIFuncBtn_Weapon_Upgrade::Enter()
{
    Show();
    // The face is already visible at this point; without a weapon its labels keep their earlier
    // text.
    if (_data == nullptr) {
        return;
    }
    if (engine::TmpText* level = _text_lv.Get()) {
        level->SetText(std::to_string(_data->Lv));
    }
    if (engine::TmpText* process = _text_process.Get()) {
        // Twelve pieces held against a cost of 10 read "12/10": the surplus is not cut off.
        process->SetText(
            PieceProgress(_data->CurrentPiece, _data->UpgradeConfig != nullptr ? _data->UpgradeConfig->pieceCost : 0));
    }
}

void UIFuncBtn_Weapon_Upgrade::OnSelfBtnClick()
{
    InvokeSelfBtnClickAction();
    OpenDetailWindow();
}

} // namespace Tarnwood
