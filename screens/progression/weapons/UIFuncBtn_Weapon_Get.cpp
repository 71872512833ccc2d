/*
 * Shows how a weapon is earned and turns its jump type into a window to open. The tap runs the
 * callback from Init first and then reads `_data` for the jump. OpenJump is static and uses no
 * card state, so the weapon detail window calls it too.
 */
#include "screens/progression/weapons/UIFuncBtn_Weapon_Get.h"

#include "engine/resources/Registration.h"
#include "game/rules/WeaponData.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIFuncBtn_Weapon_Get, UIFuncBtn_Weapon>("Tarnwood.UIFuncBtn_Weapon_Get");

} // namespace

void UIFuncBtn_Weapon_Get::Awake()
{
    BindTap(_selfBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Get::OnSelfBtnClick));
}

void UIFuncBtn_Weapon_Get::Enter()
{
    Show();
    // Without a weapon or its config the face still shows, with whatever text the label already
    // had.
    if (MyTMP* text = _text_getWay.Get(); text != nullptr && _data != nullptr && _data->Config != nullptr) {
        text->SetText(_data->Config->getWayNameId);
    }
}

void UIFuncBtn_Weapon_Get::OnSelfBtnClick()
{
    InvokeSelfBtnClickAction();
    if (_data != nullptr && _data->Config != nullptr) {
        OpenJump(_data->Config->jumpType);
    }
}

bool UIFuncBtn_Weapon_Get::OpenJump(JumpType jumpType)
{
    std::string path;
    switch (jumpType) {
    case JumpType::MilitaryRank:
        path = UIPrefabPath::UI_MilitaryWindow.str();
        break;
    case JumpType::SignIn:
        path = UIPrefabPath::UI_SignInWindow.str();
        break;
    // Every other jump type, None included, opens nothing and reports false.
    default:
        return false;
    }
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return false;
    }
    // Opened by its template: the page keys the window by the class the template carries, so the military and
    // sign-in screens need not be known here.
    ui->OpenWindow<UIWindow>(path, std::any(), false, true, false);
    return true;
}

} // namespace Tarnwood
