/*
 * Points the player at one control by moving a darkening image with a hole onto it, showing the
 * step's hint and, if asked, a bobbing finger. InitClickData drives all of this and can run again
 * on the same window for another step, since it first hides the hints and stops the earlier hole
 * tween. The hole's size is kept in the private material that Awake copies; without one, the size
 * reads as 0 and writes to it are dropped.
 */
#include "screens/lobby/UIGuideWindow.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "screens/lobby/GuideCtrl.h"
#include "ui/depth/UIDepth.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIGuideWindow, engine::Behaviour>("Tarnwood.UIGuideWindow");

constexpr const char* kOrigin = "_Origin";
constexpr const char* kMaskExtent = "_MaskExtent";
/// Canvas units a hint keeps from the screen's edges.
constexpr float kHintMargin = 32.0f;

} // namespace

void UIGuideWindow::Awake()
{
    engine::Image* image = _maskLightImg.Get();
    if (image == nullptr) {
        engine::Log::Error("The tutorial window has no spotlight image (_maskLightImg); it shows no hole.");
        return;
    }
    // The window's own copy: the hole of one window never moves another image using the same material.
    if (const std::shared_ptr<engine::Material>& shared = image->GetMaterial()) {
        _maskLightMat = std::make_shared<engine::Material>(*shared);
    } else {
        engine::Log::Error("The tutorial window's spotlight image has no material; it shows no hole.");
        return;
    }
    image->SetMaterial(_maskLightMat);
    if (auto* rect = image->GetGameObject()->GetRectTransform()) {
        const engine::Vector2 size = rect->GetRect().Size();
        // The image's size is passed to the material only here, so a later resize of the image
        // does not reach it.
        _maskLightMat->SetVector(kMaskExtent, engine::Vector4(size.x, size.y, 0.0f, 0.0f));
    }
}

void UIGuideWindow::OnDisable()
{
    // Both tweens run on after InitClickData returns, so they are stopped here, before they can go
    // on driving the hole and finger of a disabled window.
    _maskTween.Kill();
    _sequenceFinger.Kill();
}

// A step without a case here gives null, as does one whose reference is unset, and InitClickData
// then shows no hint. A new hint needs both a case here and a place in the list InitClickData
// hides, or it would stay visible in later steps.
engine::GameObject* UIGuideWindow::HintOf(GuideType type) const
{
    switch (type) {
    case GuideType::ClickWeaponBtn_103:
        return _103Go.Get();
    case GuideType::ClickWeaponUpBtn_104:
        return _104Go.Get();
    case GuideType::ClickWeaponUpAttackBtn_105:
        return _105Go.Get();
    case GuideType::ClickUseGrenadeBtn_106:
        return _106Go.Get();
    case GuideType::ClickWeaponUpCloseBtn_107:
        return _107Go.Get();
    case GuideType::ClickStartBtn_108:
        return _108Go.Get();
    case GuideType::ClickStartBtn_109:
        return _109Go.Get();
    case GuideType::ClickWeaponBtn_201:
        return _201Go.Get();
    case GuideType::ClickWeaponToggle_202:
        return _202Go.Get();
    case GuideType::ClickWeapon_203:
        return _203Go.Get();
    case GuideType::ClickUnlockWeaponBtn_204:
        return _204Go.Get();
    case GuideType::ClickNewWeaponCloseBtn_205:
        return _205Go.Get();
    case GuideType::ClickStartBtn_206:
        return _206Go.Get();
    case GuideType::ClickStartBtn_207:
        return _207Go.Get();
    case GuideType::ClickJujiToggle_209:
        return _209Go.Get();
    case GuideType::ClickJujiPlay_210:
        return _210Go.Get();
    case GuideType::ClickFirstBox_401:
        return _401Go.Get();
    case GuideType::ClickStartBoxBtn_402:
        return _402Go.Get();
    case GuideType::ClickFirstBox_403:
        return _403Go.Get();
    case GuideType::ClickGoldGainBoxBtn_404:
        return _404Go.Get();
    case GuideType::ClickBoxRewardCloseBtn_405:
        return _405Go.Get();
    default:
        return nullptr;
    }
}

void UIGuideWindow::InitClickData(engine::Transform* btn, GuideType type, float maskSize, bool isNeedFinger,
                                  engine::Action<> callback)
{
    for (const engine::Ref<engine::GameObject>* hint :
         {&_103Go, &_104Go, &_105Go, &_106Go, &_107Go, &_108Go, &_109Go, &_201Go, &_202Go, &_203Go, &_204Go,
          &_205Go, &_206Go, &_207Go, &_209Go, &_210Go, &_401Go, &_402Go, &_403Go, &_404Go, &_405Go}) {
        if (engine::GameObject* go = hint->Get()) {
            go->SetActive(false);
        }
    }
    // Without a control, the hint, the hole and the finger all go to the window's own position.
    const engine::Vector3 at = btn != nullptr ? GuideCtrl::WorldCentre(btn) : GetTransform()->Position();
    if (engine::GameObject* hint = HintOf(type)) {
        hint->SetActive(true);
        hint->GetTransform()->SetPosition(at);
        // Runs after the hint is placed and active, because it measures how far the bubble reaches
        // past the edges from where it now stands.
        KeepOnScreen(hint);
    }
    if (engine::RectTransform* bg = _bg.Get()) {
        bg->SetLocalPosition(engine::Vector3::zero);
    }
    // The old tween is stopped before the size is set, or its next step would overwrite the new
    // size. For a `maskSize` of 80, the hole stays at 80 without a finger; with one, the tween
    // below takes it from 300 to 80.
    _maskTween.Kill();
    SetMaskSize(maskSize);
    if (engine::Image* image = _maskLightImg.Get()) {
        image->GetTransform()->SetPosition(at);
    }
    engine::GameObject* finger = _fingerGo.Get();
    if (isNeedFinger) {
        // The tween calls back on later frames, when the window may be gone, so it holds a Ref and
        // checks it instead of using `this`.
        const engine::Ref<UIGuideWindow> self(this);
        _maskTween = engine::tween::Value(kMaskStartSize, maskSize, kMaskTweenTime, [self](float value) {
            if (UIGuideWindow* window = self.Get()) {
                window->SetMaskSize(value);
            }
        });
        _maskTween.SetTarget(this);
        if (finger != nullptr) {
            finger->SetActive(true);
            if (UIDepth* depth = finger->GetOrAddComponent<UIDepth>()) {
                // The finger is drawn over the control it points at, so it goes without a
                // raycaster, which could take the touch meant for the control.
                depth->SetNeedRaycaster(false);
                depth->SetSortingOrder(GuideCtrl::kFingerOrder);
            }
            finger->GetTransform()->SetPosition(at);
            GuideCtrl::StartFingerBobbing(finger->GetTransform(), _sequenceFinger);
        }
    } else if (finger != nullptr) {
        _sequenceFinger.Kill();
        finger->SetActive(false);
    }
    engine::InvokeIfSet(callback);
}

float UIGuideWindow::MaskSize() const
{
    return _maskLightMat != nullptr ? _maskLightMat->GetVector(kOrigin).z : 0.0f;
}

void UIGuideWindow::SetMaskSize(float size)
{
    if (_maskLightMat != nullptr) {
        // Only z carries the size. x and y are written as 0 each time, so the hole is moved by
        // moving the image and not through this vector.
        _maskLightMat->SetVector(kOrigin, engine::Vector4(0.0f, 0.0f, size, 0.0f));
    }
}

// Measures the first child that has a RectTransform, the bubble, but shifts the whole hint, so its
// other children keep their places around the bubble. The sums are made in the local space of
// `_bg` and take the bubble's position as its centre, which needs a pivot in the middle.
void UIGuideWindow::KeepOnScreen(engine::GameObject* hint) const
{
    // A hint hangs beside its control; near an edge of the screen it slides inwards so that its text stays whole.
    engine::RectTransform* bg = _bg.Get();
    engine::RectTransform* bubble = nullptr;
    for (int i = 0; i < hint->ChildCount(); ++i) {
        if (engine::RectTransform* rect = hint->Child(i)->GetRectTransform()) {
            bubble = rect;
            break;
        }
    }
    if (bg == nullptr || bubble == nullptr) {
        return;
    }
    const engine::Rect area = bg->GetRect();
    const engine::Rect box = bubble->GetRect();
    const engine::Vector3 centre = bg->InverseTransformPoint(bubble->Position());
    const float halfWidth = box.width * 0.5f;
    const float halfHeight = box.height * 0.5f;
    const float minX = area.x + kHintMargin + halfWidth;
    const float maxX = area.x + area.width - kHintMargin - halfWidth;
    const float minY = area.y + kHintMargin + halfHeight;
    const float maxY = area.y + area.height - kHintMargin - halfHeight;
    // With an area from -360 to 360 and a bubble 300 wide, the centre may lie from -178 to 178, so
    // a bubble at 250 gets a `dx` of -72. A bubble too wide for the area has `minX` above `maxX`
    // and is not shifted on that axis, since std::clamp needs ordered bounds.
    const float dx = minX > maxX ? 0.0f : std::clamp(centre.x, minX, maxX) - centre.x;
    const float dy = minY > maxY ? 0.0f : std::clamp(centre.y, minY, maxY) - centre.y;
    if (dx == 0.0f && dy == 0.0f) {
        return;
    }
    engine::Transform* root = hint->GetTransform();
    const engine::Vector3 local = bg->InverseTransformPoint(root->Position());
    // The shift is in units of `_bg`, so it is added to the root's position in that space and then
    // turned back into a world position.
    root->SetPosition(bg->TransformPoint(local + engine::Vector3(dx, dy, 0.0f)));
}

} // namespace Tarnwood
