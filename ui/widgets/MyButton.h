#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/controls/Button.h"

class ButtonInfo;

namespace engine {
class Transform;
}

/// The game's button: pressing shrinks it (or the transform its ButtonInfo names) to 93 % over 0.1 s and releasing
/// brings it back, in real time so that it also answers while the game is paused; every click plays the
/// ButtonInfo's sound. Otherwise it is the toolkit's button. Each one has a ButtonInfo next to it (added with
/// default settings when the template has none).
class MyButton : public engine::Button
{
public:
    /// Share of the start scale a pressed button shrinks to.
    static constexpr float kPressedScale = 0.93f;
    /// Seconds of real time the shrinking and the growing back take.
    static constexpr float kPressDuration = 0.1f;

    /// The scale the animated transform rests at, read when the button starts.
    engine::Vector3 startScale = engine::Vector3::one;

    /// Takes the animated transform's scale as the rest scale and adds the click sound to the click listeners.
    void Start() override;
    /// Stops a running press animation and puts the transform back at rest (a button hidden while pressed would
    /// otherwise come back shrunk).
    void OnDisable() override;
    /// The toolkit's press, then the shrinking.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// The toolkit's release, then the growing back.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    /// The settings next to the button (added when missing).
    ButtonInfo* GetButtonInfo();
    /// The transform that scales: the ButtonInfo's, else the button's own.
    engine::Transform* AnimTransform();
    /// Plays the click sound, or logs the object's name with "没有音效" when it has none.
    void PlayClickSound();

    ENGINE_FIELDS_INHERIT(MyButton, engine::Button)

private:
    void Prepare();
    void ScaleTo(const engine::Vector3& scale);

    engine::Ref<ButtonInfo> _buttonInfo;
    engine::Ref<engine::Transform> _animTrans;
    engine::tween::Tween _pressTween;
    bool _prepared = false;
    bool _pressed = false;
};
