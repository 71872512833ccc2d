/*
 * Runs the scope as two animations, a fade of the whole crosshair and a turn of its inner ring,
 * with the camera switched alongside the turn. SetData is the common step: Show calls it with the
 * wanted zoom, Hide with a zoom of 0 whose finished turn then starts the fade-out. Both first stop
 * what still runs, so a Show during a Hide halts the closing before it deactivates the object.
 */
#include "battle/view/crosshair/SnipeCrossHair.h"

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/fx/BattleFxPool.h"
#include "engine/base/Log.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<SnipeCrossHair, CrossHairBase>("Tarnwood.SnipeCrossHair");

} // namespace

float SnipeCrossHair::Alpha() const
{
    const engine::CanvasGroup* group = _canvasGroup.Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}

void SnipeCrossHair::OnDestroy()
{
    _fadeAnimSeq.Kill();
    _innerAnimTweener.Kill();
}

void SnipeCrossHair::SetData(engine::Action<> onSetDataAction, const ICrossHairData* data)
{
    // A turn that is cut short does not complete, so its action is dropped and only the newest
    // call's action can still run.
    _innerAnimTweener.Kill();
    float multiPercent = 0.0f;
    // The cast yields null for missing data as well as for data of another kind, so both take the
    // branch for zoom 0.
    if (const auto* zoom = dynamic_cast<const CrossHairData_MultiPercent*>(data)) {
        multiPercent = zoom->MultiPercent;
    } else {
        engine::Log::Error("SnipeCrossHair: shown without its zoom data; the scope opens at zoom 0.");
    }
    if (engine::Transform* inner = _innerTrans.Get()) {
        // A scope angle of 90 arrives as 90 / 360 = 0.25 and turns the ring to -90 degrees about
        // z; a zoom of 0 brings it back to 0.
        _innerAnimTweener =
            engine::tween::LocalRotate(inner, engine::Vector3(0.0f, 0.0f, -360.0f * multiPercent), _innerAnimTime)
                .SetEase(engine::tween::Ease::Linear)
                .OnComplete([onSetDataAction] { engine::InvokeIfSet(onSetDataAction); });
    } else {
        // Without a ring there is no turn to wait for. The action must still run, since Hide
        // reaches its fade-out through it.
        engine::InvokeIfSet(onSetDataAction);
    }
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->SwitchCam(multiPercent > 0.0f ? GameCameraType::Aim : GameCameraType::FirstPerson, engine::Action<>(),
                       _innerAnimTime);
    }
    _currentMultiPercent = multiPercent;
}

void SnipeCrossHair::Show(engine::Action<> onShowAction, const ICrossHairData* data)
{
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (group != nullptr) {
        // Cleared before the object becomes active, so that it does not flash up at its former
        // opacity.
        group->SetAlpha(0.0f);
    }
    GetGameObject()->SetActive(true);
    _fadeAnimSeq.Kill();
    if (group != nullptr) {
        _fadeAnimSeq = engine::tween::Sequence::Create()
                           .Append(engine::tween::Fade(group, 1.0f, _fadeAnimTime))
                           .SetTarget(group)
                           .OnComplete([onShowAction] { engine::InvokeIfSet(onShowAction); });
    } else {
        engine::InvokeIfSet(onShowAction);
    }
    // The ring starts together with the fade-in, and `onShowAction` waits for the fade alone: with
    // the default times the ring is done after 0.2 s and the fade after 0.3 s.
    SetData(engine::Action<>(), data);
}

void SnipeCrossHair::Hide(engine::Action<> onHideAction)
{
    _fadeAnimSeq.Kill();
    const engine::Ref<SnipeCrossHair> self(this);
    // A local is enough here: SetData reads the zoom before it returns and keeps only the number.
    const CrossHairData_MultiPercent closed(0.0f);
    SetData(engine::Action<>([self, onHideAction] {
                SnipeCrossHair* c = self.Get();
                if (c == nullptr) {
                    return;
                }
                auto finish = [self, onHideAction] {
                    engine::InvokeIfSet(onHideAction);
                    // The action runs while the object is still active and may destroy the
                    // crosshair, so the reference is resolved once more before it is used.
                    if (SnipeCrossHair* done = self.Get()) {
                        done->GetGameObject()->SetActive(false);
                    }
                };
                c->_fadeAnimSeq.Kill();
                if (engine::CanvasGroup* group = c->_canvasGroup.Get()) {
                    c->_fadeAnimSeq = engine::tween::Sequence::Create()
                                          .Append(engine::tween::Fade(group, 0.0f, c->_fadeAnimTime))
                                          .SetTarget(group)
                                          .OnComplete(finish);
                } else {
                    finish();
                }
                c->_currentMultiPercent = -1.0f;
            }),
            &closed);
}

void SnipeCrossHair::OnShoot(engine::Action<> onEndAction)
{
    // There is no shot animation to wait for, so the caller is told of the end straight away.
    engine::InvokeIfSet(onEndAction);
}

void SnipeCrossHair::Dispose()
{
    Hide(engine::Action<>());
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
