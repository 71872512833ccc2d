#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace Tarnwood {

/// A pointing-finger hint placed on a button: the finger taps towards the button (up-left 0.25 s, then down-right
/// 0.45 s, endlessly, on real time) and the hint removes itself after kLifetime seconds of real time.
class UIFxFingerClick : public engine::Behaviour
{
public:
    /// Seconds of real time the hint stays.
    static constexpr float kLifetime = 5.0f;

    /// The finger's image (set on the template).
    engine::Ref<engine::Image> _fingerPlayImg;

    /// Ends the timer and the animation.
    void OnDestroy() override;

    /// Moves onto `trans` and plays.
    void Init(engine::Transform* trans);
    /// Shows the finger, starts its tapping and the removal timer.
    void PlayFinger();
    /// Starts the tapping of the finger image from where it stands.
    void PlayFingerGoAnim();

    /// The tapping animation.
    const engine::tween::Sequence& FingerSequence() const { return _sequenceFinger; }

    ENGINE_FIELDS_DERIVED(UIFxFingerClick, engine::Behaviour, _fingerPlayImg)

private:
    ArcadeFramework::TimerEventHandle _playFingerTimer;
    engine::tween::Sequence _sequenceFinger;
    engine::Vector3 _fingerHome;
    bool _hasFingerHome = false;
};

} // namespace Tarnwood
