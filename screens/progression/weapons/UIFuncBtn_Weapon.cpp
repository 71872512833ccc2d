/*
 * Carries the steps that the weapon card faces share. Init stores the weapon and callback and
 * leaves the object inactive; a subclass's Enter calls Show and fills the face from `_data`, and
 * Exit hides it again. Init therefore has to come before Enter for the face to have a weapon to
 * draw.
 */
#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIFuncBtn_Weapon, engine::Behaviour>("Tarnwood.UIFuncBtn_Weapon");

} // namespace

void UIFuncBtn_Weapon::Init(const std::shared_ptr<WeaponData>& data, engine::Action<> onSelfBtnClickAction)
{
    _data = data;
    _onSelfBtnClickAction = std::move(onSelfBtnClickAction);
    GetGameObject()->SetActive(false);
}

void UIFuncBtn_Weapon::Exit()
{
    GetGameObject()->SetActive(false);
}

void UIFuncBtn_Weapon::Show()
{
    GetGameObject()->SetActive(true);
}

void UIFuncBtn_Weapon::BindTap(const engine::Ref<MyButton>& button, engine::Action<> handler)
{
    if (MyButton* target = button.Get()) {
        // Add appends, so the subclasses bind in Awake; binding in Init would stack another
        // handler each time a card is set up.
        target->onClick.Add(std::move(handler));
    }
}

void UIFuncBtn_Weapon::SetButtonShown(const engine::Ref<MyButton>& button, bool shown)
{
    if (MyButton* target = button.Get()) {
        target->GetGameObject()->SetActive(shown);
    }
}

std::string UIFuncBtn_Weapon::PieceProgress(int held, int cost)
{
    return std::to_string(held) + "/" + std::to_string(cost);
}

void UIFuncBtn_Weapon::InvokeSelfBtnClickAction() const
{
    engine::InvokeIfSet(_onSelfBtnClickAction);
}

void UIFuncBtn_Weapon::OpenDetailWindow() const
{
    UIWeaponDetailWindow::OpenFor(_data);
}

} // namespace Tarnwood
