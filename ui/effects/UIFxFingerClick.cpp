/*
 * Shows a tapping finger at a given place and destroys its own object when a timer runs out. Init
 * moves the object and calls PlayFinger, which shows the image, starts the looping tween and then
 * the timer. The timer handle and the tween are kept as members so that a replay or OnDestroy can
 * end the ones still running.
 */
#include "ui/effects/UIFxFingerClick.h"

#include "core/update/Extension.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIFxFingerClick, engine::Behaviour>("Tarnwood.UIFxFingerClick")
                               .Method("PlayFinger", &UIFxFingerClick::PlayFinger);

} // namespace

void UIFxFingerClick::OnDestroy()
{
    _playFingerTimer.ForceEnd();
    _playFingerTimer.Reset();
    _sequenceFinger.Kill();
}

void UIFxFingerClick::Init(engine::Transform* trans)
{
    // Without a transform the hint plays where it already stands.
    if (trans != nullptr) {
        GetTransform()->SetPosition(trans->Position());
    }
    PlayFinger();
}

void UIFxFingerClick::PlayFinger()
{
    // A replay drops the earlier timer first, so the hint gets its full 5 seconds again instead of
    // vanishing when the first timer would have fired.
    _playFingerTimer.ForceEnd();
    _playFingerTimer.Reset();
    if (engine::Image* finger = _fingerPlayImg.Get()) {
        finger->GetGameObject()->SetActive(true);
    }
    PlayFingerGoAnim();
    // The timer callback holds a Ref rather than a bare this, and gives up when the hint is
    // already gone.
    const engine::Ref<UIFxFingerClick> self(this);
    _playFingerTimer =
        ArcadeFramework::Extension::StartTimer(this, kLifetime, 1, engine::Action<>(), engine::Action<>([self] {
                                                   UIFxFingerClick* hint = self.Get();
                                                   if (hint == nullptr) {
                                                       return;
                                                   }
                                                   if (engine::Image* finger = hint->_fingerPlayImg.Get()) {
                                                       finger->GetGameObject()->SetActive(false);
                                                   }
                                                   hint->_playFingerTimer.ForceEnd();
                                                   hint->_playFingerTimer.Reset();
                                                   engine::Object::Destroy(hint->GetGameObject());
                                               }),
                                               true);
}

void UIFxFingerClick::PlayFingerGoAnim()
{
    // Killed before the image check, so two sequences never move the finger at once.
    _sequenceFinger.Kill();
    engine::Image* finger = _fingerPlayImg.Get();
    if (finger == nullptr) {
        return;
    }
    engine::Transform* t = finger->GetTransform();
    // A restart while the finger is away from its place starts from its place, so repeated hints do not drift.
    if (!_hasFingerHome) {
        _fingerHome = t->LocalPosition();
        _hasFingerHome = true;
    }
    const engine::Vector3 p = _fingerHome;
    t->SetLocalPosition(p);
    using engine::tween::Ease;
    // Both targets are absolute offsets from the home position. With home (100, 50) the finger
    // goes to (90, 70), then to (110, 30), and jumps back to home for the next round; one round
    // takes 0.7 s.
    _sequenceFinger =
        engine::tween::Sequence::Create()
            .Append(
                engine::tween::LocalMove(t, p + engine::Vector3(-10.0f, 20.0f, 0.0f), 0.25f).SetEase(Ease::OutQuart))
            .Append(
                engine::tween::LocalMove(t, p + engine::Vector3(10.0f, -20.0f, 0.0f), 0.45f).SetEase(Ease::OutQuart))
            .SetLoops(-1, engine::tween::LoopType::Restart)
            .SetUpdate(true)
            .SetTarget(t);
}

} // namespace Tarnwood
