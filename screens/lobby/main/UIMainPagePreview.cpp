// The main page's 3D role and weapon previews: the figure holding the selected weapon, the lone weapon that spins,
// and the drag that turns either.

#include "screens/lobby/main/UIMainPage.h"

#include "battle/player/ViewPlayerController.h"
#include "core/events/EventDispatcher.h"
#include "core/input/UIInputManager.h"
#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/events/EventSystem.h"
#include "game/config/ConstantConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/preview/PreviewCtrl.h"

namespace Tarnwood {

namespace {

/// The tags of the two images the previews are shown in.
constexpr const char* kRoleTag = "RoleTexture";
constexpr const char* kWeaponTag = "WeaponTexture";
/// Degrees of one spin: a whole turn would end where it starts and read as a still frame at the loop's seam.
constexpr float kSpinDegrees = 359.0f;

} // namespace

void UIMainPage::ListenToDrag(bool on)
{
    ArcadeFramework::UIInputManager* input = ArcadeFramework::UIInputManager::Instance();
    if (input == nullptr) {
        return;
    }
    using Handle = ArcadeFramework::OnPlayerInputEventHandle;
    const Handle begin(this, &UIMainPage::OnPreviewTouchBegin);
    const Handle move(this, &UIMainPage::OnPreviewTouchMove);
    const Handle end(this, &UIMainPage::OnPreviewTouchEnd);
    if (on) {
        input->OnPlayerTouchBegin().AddListener(begin);
        input->OnPlayerTouchMove().AddListener(move);
        input->OnPlayerTouchEnd().AddListener(end);
    } else {
        input->OnPlayerTouchBegin().RemoveLisener(begin);
        input->OnPlayerTouchMove().RemoveLisener(move);
        input->OnPlayerTouchEnd().RemoveLisener(end);
    }
}

void UIMainPage::CreatRole()
{
    PreviewCtrl& preview = PreviewCtrl::Instance();
    preview.ShowIn(_roleImg.Get(), _weaponImg.Get());
    _viewPlayer = preview.CreatRole();
    UpdateDate();
}

ViewPlayerController* UIMainPage::ViewPlayer() const
{
    // A figure the preview has given back (a battle entered since) is not this page's any more.
    ViewPlayerController* view = _viewPlayer.Get();
    return view != nullptr && view == PreviewCtrl::Instance().ViewPlayer() ? view : nullptr;
}

void UIMainPage::UpdateDate()
{
    _data = WeaponCtrl::Instance().SelectedWeaponData();
    if (ViewPlayerController* view = ViewPlayer()) {
        view->ChangeWeapon(_data);
    }
    CreateWeapon();
}

void UIMainPage::UpdateWeapon()
{
    UpdateDate();
}

void UIMainPage::CreateWeapon()
{
    _weapon = PreviewCtrl::Instance().CreateWeapon();
    StartWeaponAnim();
}

void UIMainPage::StartWeaponAnim()
{
    engine::Transform* weapon = _weapon.Get();
    if (weapon == nullptr) {
        return;
    }
    StopWeaponAnim();
    const float time = MainPageTexts::Constants().weaponRotateTime;
    if (!(time > 0.0f)) {
        engine::Log::Error("The constant weaponRotateTime is not above 0: the lobby's weapon does not spin.");
        return;
    }
    const engine::Vector3 to = weapon->LocalEulerAngles() + engine::Vector3(0.0f, kSpinDegrees, 0.0f);
    _weaponAnimTweener = engine::tween::LocalRotate(weapon, to, time, engine::tween::RotateMode::FastBeyond360)
                             .SetEase(engine::tween::Ease::Linear)
                             .SetLoops(-1, engine::tween::LoopType::Restart);
}

void UIMainPage::StopWeaponAnim()
{
    _weaponAnimTweener.Kill();
}

void UIMainPage::OnWeaponShown(const BaseEventArgs&)
{
    UpdateDate();
}

void UIMainPage::OnWeaponUpgradePreview(const BaseEventArgs& args)
{
    const auto* upgraded = dynamic_cast<const EventArgsOne<int>*>(&args);
    if (upgraded != nullptr && upgraded->param1 == PlayerMgr::Instance().EquipWeaponId()) {
        UpdateDate();
    }
}

UIMainPage::PreviewHit UIMainPage::HitTest(engine::Vector2 position)
{
    engine::EventSystem* events = engine::EventSystem::Current();
    if (events == nullptr) {
        return PreviewHit::None;
    }
    if (_eventData == nullptr) {
        _eventData = std::make_unique<engine::PointerEventData>(events);
    }
    _eventData->position = position;
    _results.clear();
    events->RaycastAll(*_eventData, _results);
    engine::GameObject* first = _results.empty() ? nullptr : _results.front().GetGameObject();
    if (first == nullptr) {
        return PreviewHit::None;
    }
    if (first->CompareTag(kRoleTag)) {
        return PreviewHit::Role;
    }
    if (first->CompareTag(kWeaponTag)) {
        return PreviewHit::Weapon;
    }
    return PreviewHit::None;
}

void UIMainPage::OnPreviewTouchBegin(engine::Vector2 position)
{
    // Kept for every touch, so that a drag that starts beside the images and slides onto one turns it from there,
    // not by the whole way since the last drag.
    lastMousePosition = position;
    if (HitTest(position) != PreviewHit::None) {
        StopWeaponAnim();
    }
}

void UIMainPage::OnPreviewTouchMove(engine::Vector2 position)
{
    const PreviewHit hit = HitTest(position);
    if (hit == PreviewHit::None) {
        return;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float angle = width > 0.0f ? -rotateSpeed * (position.x - lastMousePosition.x) / width : 0.0f;
    if (ViewPlayerController* view = ViewPlayer()) {
        engine::Transform* turned = hit == PreviewHit::Role ? view->GetTransform() : _weapon.Get();
        if (turned != nullptr) {
            turned->Rotate(engine::Vector3::up, angle, engine::Space::Self);
        }
    }
    lastMousePosition = position;
}

void UIMainPage::OnPreviewTouchEnd(engine::Vector2) {}

} // namespace Tarnwood
