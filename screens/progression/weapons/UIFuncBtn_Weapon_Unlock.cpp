#include "screens/progression/weapons/UIFuncBtn_Weapon_Unlock.h"

#include "core/update/Extension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "game/config/ConstantMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/progression/weapons/UIProcessView.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/depth/UIDepth.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIFuncBtn_Weapon_Unlock, UIFuncBtn_Weapon>("Tarnwood.UIFuncBtn_Weapon_Unlock");

bool IsGuideWeapon(const std::shared_ptr<WeaponData>& data)
{
    const auto& constants = ConstantMgr::Config();
    return data != nullptr && constants != nullptr && data->WeaponId == constants->guideUnlockWeaponId;
}

} // namespace

void UIFuncBtn_Weapon_Unlock::Awake()
{
    BindTap(_selfBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Unlock::OnSelfBtnClick));
    BindTap(_grayBtn, engine::Action<>(this, &UIFuncBtn_Weapon_Unlock::OnGrayBtnClick));
}

void UIFuncBtn_Weapon_Unlock::OnDisable()
{
    // Hidden, parked by the list or gone with its window: a spotlight on it would take every touch for good.
    _guideTimer.ForceEnd();
    LeaveGuide();
}

void UIFuncBtn_Weapon_Unlock::LeaveGuide()
{
    if (GetGameObject()->GetComponent<UIDepth>() == nullptr) {
        return;
    }
    GuideCtrl::LowerControl(GetTransform());
    GuideCtrl* guide = GuideCtrl::Instance();
    if (guide != nullptr && guide->CurGuideType() == GuideType::ClickUnlockWeaponBtn_204) {
        guide->CloseGuideWindow();
    }
}

void UIFuncBtn_Weapon_Unlock::Init(const std::shared_ptr<WeaponData>& data)
{
    UIFuncBtn_Weapon::Init(data);
    InitGuide();
}

void UIFuncBtn_Weapon_Unlock::InitGuide()
{
    _guideTimer.ForceEnd();
    MyButton* self = _selfBtn.Get();
    if (self == nullptr) {
        return;
    }
    if (!IsGuideWeapon(_data) || PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204)) {
        // A recycled card that showed the step for the tutorial's weapon now shows another weapon: the spotlight
        // must not stay on it. The step comes back with the next set-up of the tutorial's card.
        LeaveGuide();
        return;
    }
    // The face is raised as a whole, so that the piece count drawn over the button stays above the spotlight too.
    GuideCtrl::RaiseControl(GetTransform());
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1, engine::Action<>(this, &UIFuncBtn_Weapon_Unlock::ShowGuide), nullptr, true);
}

void UIFuncBtn_Weapon_Unlock::ShowGuide()
{
    MyButton* self = _selfBtn.Get();
    GuideCtrl* guide = GuideCtrl::Instance();
    if (self == nullptr || guide == nullptr) {
        return;
    }
    // The spotlight takes every touch outside the raised button, so it only points at a button that is on screen:
    // the amber face of a card in view, with the pieces and the chapter the unlock needs.
    if (!self->GetGameObject()->ActiveInHierarchy() || !IsGuideWeapon(_data) ||
        PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204)) {
        GuideCtrl::LowerControl(GetTransform());
        return;
    }
    guide->GuideClick(self->GetTransform(), GuideType::ClickUnlockWeaponBtn_204, 30.0f, true, {});
}

void UIFuncBtn_Weapon_Unlock::Enter()
{
    Show();
    const int cost = _data != nullptr && _data->Config != nullptr ? _data->Config->pieceCost : 0;
    const int held = _data != nullptr ? _data->CurrentPiece : 0;
    UIProcessView::SetFill(_img_process.Get(), static_cast<float>(held), static_cast<float>(cost));
    if (engine::TmpText* process = _text_process.Get()) {
        process->SetText(PieceProgress(held, cost));
    }
    _checkCondition = _data != nullptr && _data->CheckChapterCondition();
    _enouphCost = _data != nullptr && held >= cost;
    SetButtonShown(_selfBtn, _checkCondition && _enouphCost);
    SetButtonShown(_grayBtn, !(_checkCondition && _enouphCost));
}

void UIFuncBtn_Weapon_Unlock::OnSelfBtnClick()
{
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->EndStepAt(GetTransform(), GuideType::ClickUnlockWeaponBtn_204);
    } else {
        GuideCtrl::LowerControl(GetTransform());
    }
    if (_data == nullptr || _data->IsUnlocked || !_data->CheckChapterCondition() || _data->Config == nullptr ||
        _data->CurrentPiece < _data->Config->pieceCost) {
        return;
    }
    // Taken before the unlock: its event reloads the list, which may bind this card to another weapon.
    const int weaponId = _data->WeaponId;
    WeaponCtrl::Instance().UnlockWeapon(weaponId, WeaponUnlockWay::Piece);
    UIWeaponGetPopup::Present(weaponId);
}

void UIFuncBtn_Weapon_Unlock::OnGrayBtnClick()
{
    const bool chapter = _data != nullptr && _data->CheckChapterCondition();
    LanguageCtrl* language = LanguageCtrl::Instance();
    if (language == nullptr) {
        return;
    }
    if (TipsCtrl* tips = TipsCtrl::Instance()) {
        tips->ShowNormalTips(language->GetLanguageById(chapter ? _lackPieceTipsId : _chapterTipsId));
    }
}

} // namespace Tarnwood
