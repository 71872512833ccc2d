/*
 * Draws an owned weapon's level and piece progress, then leads a tap to the detail window. Enter
 * reads everything from `_data` each time, so a change to the weapon shows only after the next
 * Enter.
 */
#include "screens/progression/weapons/UIFuncBtn_Weapon_Info.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "game/rules/WeaponData.h"
#include "screens/progression/weapons/UIProcessView.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIFuncBtn_Weapon_Info, UIFuncBtn_Weapon>("Tarnwood.UIFuncBtn_Weapon_Info");

} // namespace

void UIFuncBtn_Weapon_Info::Awake()
{
    BindTap(_selfBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Info::OnSelfBtnClick));
}

void UIFuncBtn_Weapon_Info::Enter()
{
    Show();
    if (_data == nullptr) {
        return;
    }
    // The upgrade row may be absent; the cost then counts as 0. With a row, 7 pieces of 20 read
    // "7/20" and fill 0.35 of the bar.
    const int cost = _data->UpgradeConfig != nullptr ? _data->UpgradeConfig->pieceCost : 0;
    if (engine::TmpText* level = _text_lv.Get()) {
        level->SetText(std::to_string(_data->Lv));
    }
    if (engine::TmpText* process = _text_process.Get()) {
        process->SetText(PieceProgress(_data->CurrentPiece, cost));
        process->GetGameObject()->SetActive(!_data->IsMaxLv);
    }
    UIProcessView::SetFill(_img_process.Get(), static_cast<float>(_data->CurrentPiece), static_cast<float>(cost));
    // Set on both outcomes, since a reused card may still show the last weapon's mark.
    if (engine::GameObject* max = _node_maxText.Get()) {
        max->SetActive(_data->IsMaxLv);
    }
}

void UIFuncBtn_Weapon_Info::OnSelfBtnClick()
{
    InvokeSelfBtnClickAction();
    OpenDetailWindow();
}

} // namespace Tarnwood
