#pragma once

#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/scene/Ref.h"

namespace engine {
class Behaviour;
class Transform;
} // namespace engine

namespace Tarnwood {

class BaseEventArgs;

/// A tutorial step that a list cell shows at one of its controls after a short delay of real time (GuideCtrl's rule:
/// the control is raised above the spotlight, then the step is shown at it). Whichever control ends the step, every
/// cell that raised one lowers it again, so no control stays above the windows opened later. A member of the cell
/// that owns the control: Arm on every fill, Dispose when the cell goes.
class GuideStepAtControl
{
public:
    GuideStepAtControl() = default;
    GuideStepAtControl(const GuideStepAtControl&) = delete;
    GuideStepAtControl& operator=(const GuideStepAtControl&) = delete;
    ~GuideStepAtControl();

    /// Ends a pending showing; then, while `step` is not complete, shows it at `control` after `delay` seconds of
    /// real time with a hole of `maskSize` and the finger (nothing when the control is hidden by then).
    void Arm(engine::Behaviour* owner, engine::Transform* control, GuideType step, float delay, float maskSize);
    /// Ends `step` at `control`, as the control's use does: lowers it, closes the spotlight and completes the step
    /// with its end event (whether or not it is the step shown last).
    static void EndStep(engine::Transform* control, GuideType step);
    /// Ends a pending showing and stops listening.
    void Dispose();
    /// Whether a showing is pending.
    bool IsPending() const { return static_cast<bool>(_timer); }

private:
    void Listen();
    void OnGuideEnd(const BaseEventArgs& args);

    engine::Ref<engine::Transform> _control;
    GuideType _step = GuideType::None;
    ArcadeFramework::TimerEventHandle _timer;
    bool _listening = false;
};

} // namespace Tarnwood
