/*
 * Covers an advert button with a loading overlay until a rewarded advert is ready, and can pulse
 * the button to draw the eye. Readiness runs from Check into ApplyReadiness, which hides or shows
 * this object itself; _applying tells OnEnable that the change came from there. The spinner and
 * the pulse are separate endless tweens, and the pulse belongs to the button, so it goes on while
 * the overlay is hidden.
 */
#include "screens/lobby/battle/VideoLoadItem.h"

#include "engine/base/Color.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/IAAMgr.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<VideoLoadItem, AdvertButtonOverlay>("Tarnwood.VideoLoadItem");

} // namespace

void VideoLoadItem::Awake()
{
    // The image is looked up only when the tint is wanted, and before VedioBtnAnim below, which
    // reads it.
    if (_isBtnImgAnim) {
        if (MyButton* button = _btn.Get()) {
            _btnImg = button->GetGameObject()->GetComponent<engine::Image>();
        }
    }
    IAAMgr::Instance().RegisterVideoLoadItem(this);
    LoadingAnimation();
    VedioBtnAnim();
    Check(false);
}

void VideoLoadItem::OnEnable()
{
    // Without this check, showing the overlay in ApplyReadiness would start a second check inside
    // the first.
    if (!_applying) {
        Check(false);
    }
}

void VideoLoadItem::OnDestroy()
{
    _sequence.Kill();
    IAAMgr::Instance().UnRegisterVideoLoadItem(this);
}

void VideoLoadItem::Check(bool isLoad)
{
    // Either source is enough: a false argument still gives ready when the manager reports a
    // loaded advert.
    ApplyReadiness(IAAMgr::Instance().IsRewardLoaded() || isLoad);
}

void VideoLoadItem::ApplyReadiness(bool ready)
{
    // Showing the overlay enables it; that enabling is this step's own, not a new one to answer.
    _applying = true;
    GetGameObject()->SetActive(!ready);
    _applying = false;
    if (MyButton* button = _btn.Get(); button != nullptr && _isCommonBtn) {
        button->SetInteractable(ready);
    }
}

void VideoLoadItem::UpdateBtnAnim(bool isBtnAnim)
{
    _isBtnAnim = isBtnAnim;
    VedioBtnAnim();
}

void VideoLoadItem::LoadingAnimation()
{
    _spin.Kill();
    if (engine::RectTransform* spinner = _loadTrans.Get()) {
        // FastBeyond360 allows the full turn; a shortest-path rotation to -360 degrees would not
        // move at all. Each restart is seamless because the end and start angles look the same.
        _spin = engine::tween::LocalRotate(spinner, engine::Vector3(0.0f, 0.0f, -360.0f), kSpinTime,
                                           engine::tween::RotateMode::FastBeyond360)
                    .SetLoops(-1, engine::tween::LoopType::Restart)
                    .SetUpdate(true);
    }
}

void VideoLoadItem::VedioBtnAnim()
{
    MyButton* button = _btn.Get();
    engine::Transform* target = button != nullptr ? button->GetTransform() : nullptr;
    // Killing the sequence leaves the button at whatever size and tint it had reached, so both are
    // put back by hand.
    if (!_isBtnAnim) {
        _sequence.Kill();
        if (target != nullptr) {
            target->SetLocalScale(engine::Vector3::one);
        }
        if (engine::Image* image = _btnImg.Get()) {
            image->SetColor(engine::Color::white);
        }
        return;
    }
    // A running pulse is left as it is, so repeated calls neither restart nor stack it.
    if (_sequence.IsActive() || target == nullptr) {
        return;
    }
    using namespace engine::tween;
    target->SetLocalScale(engine::Vector3::one);
    engine::Image* image = _isBtnImgAnim ? _btnImg.Get() : nullptr;
    const engine::Color grey(kPulseTint, kPulseTint, kPulseTint, 1.0f);
    _sequence = Sequence::Create();
    _sequence.Append(Scale(target, kPulseScale, kPulseHalfTime).SetEase(Ease::OutQuad));
    if (image != nullptr) {
        // Join runs the tint beside the scale just appended, so one cycle lasts two half times,
        // not four.
        _sequence.Join(GraphicColor(image, grey, kPulseHalfTime).SetEase(Ease::Linear));
    }
    _sequence.Append(Scale(target, 1.0f, kPulseHalfTime).SetEase(Ease::OutQuad));
    if (image != nullptr) {
        _sequence.Join(GraphicColor(image, engine::Color::white, kPulseHalfTime).SetEase(Ease::Linear));
    }
    _sequence.SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(target);
}

} // namespace Tarnwood
