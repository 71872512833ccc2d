#include "ui/widgets/MyButton.h"

#include "core/log/LogUtility.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/widgets/ButtonInfo.h"

namespace {

const auto kRegistration = engine::RegisterComponent<MyButton, engine::Button>("MyButton");

} // namespace

void MyButton::Start()
{
    Button::Start();
    Prepare();
}

void MyButton::Prepare()
{
    // The event system may press a button made this frame before its Start has run.
    if (_prepared) {
        return;
    }
    _prepared = true;
    ButtonInfo* info = GetButtonInfo();
    if (info->animTrans.Get() == nullptr) {
        info->animTrans = GetTransform();
    }
    _animTrans = info->animTrans.Get();
    startScale = _animTrans->LocalScale();
    onClick.Add(engine::Action<>(this, &MyButton::PlayClickSound));
}

void MyButton::OnDisable()
{
    Button::OnDisable();
    if (_pressed) {
        _pressed = false;
        _pressTween.Kill();
        if (engine::Transform* trans = _animTrans.Get()) {
            trans->SetLocalScale(startScale);
        }
    }
}

void MyButton::OnPointerDown(engine::PointerEventData& eventData)
{
    Button::OnPointerDown(eventData);
    Prepare();
    if (GetButtonInfo()->isPlayAnim) {
        _pressed = true;
        ScaleTo(startScale * kPressedScale);
    }
}

void MyButton::OnPointerUp(engine::PointerEventData& eventData)
{
    Button::OnPointerUp(eventData);
    Prepare();
    if (GetButtonInfo()->isPlayAnim) {
        _pressed = false;
        ScaleTo(startScale);
    }
}

ButtonInfo* MyButton::GetButtonInfo()
{
    if (ButtonInfo* info = _buttonInfo.Get()) {
        return info;
    }
    ButtonInfo* info = GetGameObject()->GetOrAddComponent<ButtonInfo>();
    _buttonInfo = info;
    return info;
}

engine::Transform* MyButton::AnimTransform()
{
    Prepare();
    engine::Transform* trans = _animTrans.Get();
    return trans != nullptr ? trans : GetTransform();
}

void MyButton::PlayClickSound()
{
    const std::string& clip = GetButtonInfo()->clipName;
    if (clip.empty()) {
        Foundation::LogUtility::LogError(GetGameObject()->Name() + "没有音效", this);
        return;
    }
    AudioCtrl::Instance().PlaySingleSound2D(clip, false, 1.0f);
}

void MyButton::ScaleTo(const engine::Vector3& scale)
{
    engine::Transform* trans = AnimTransform();
    // A release during the shrinking takes over from it instead of fighting it.
    _pressTween.Kill();
    _pressTween = engine::tween::Scale(trans, scale, kPressDuration).SetUpdate(true);
}
