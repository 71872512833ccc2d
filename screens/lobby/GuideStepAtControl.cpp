/*
 * Shows a tutorial step at a list cell's control after a delay and undoes the raise once that step
 * ends. Arm stores the control and step, starts listening and sets the timer; the timer raises the
 * control and calls GuideCtrl. OnGuideEnd compares the ended step with the stored one, so it
 * follows the latest Arm.
 */
#include "screens/lobby/GuideStepAtControl.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"

namespace Tarnwood {

GuideStepAtControl::~GuideStepAtControl()
{
    // The event handler is bound to this object and must be removed before it goes.
    Dispose();
}

void GuideStepAtControl::Arm(engine::Behaviour* owner, engine::Transform* control, GuideType step, float delay,
                             float maskSize)
{
    // On a refill, the timer of the previous step must not fire for the new content.
    _timer.ForceEnd();
    _control = control;
    _step = step;
    // Comes before the early return, so end events are heard even when no showing is scheduled.
    Listen();
    if (control == nullptr || PlayerMgr::Instance().IsCompleteGuide(step)) {
        return;
    }
    // The timer captures this reference and plain values, not the cell's object; the control may
    // vanish during the delay and is checked again when it fires.
    const engine::Ref<engine::Transform> target(control);
    _timer = ArcadeFramework::Extension::StartTimer(
        owner, delay, 1,
        [target, step, maskSize] {
            engine::Transform* at = target.Get();
            GuideCtrl* guide = GuideCtrl::Instance();
            if (at == nullptr || guide == nullptr || !at->GetGameObject()->ActiveInHierarchy()) {
                return;
            }
            GuideCtrl::RaiseControl(at);
            guide->GuideClick(at, step, maskSize, true, {});
        },
        nullptr, true);
}

void GuideStepAtControl::EndStep(engine::Transform* control, GuideType step)
{
    GuideCtrl::LowerControl(control);
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
    PlayerMgr::Instance().OverGuideType(step, true);
}

void GuideStepAtControl::Dispose()
{
    _timer.ForceEnd();
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Guide_End,
                                                   EventHandler(this, &GuideStepAtControl::OnGuideEnd));
    }
}

void GuideStepAtControl::Listen()
{
    if (_listening) {
        return;
    }
    _listening = true;
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Guide_End,
                                            EventHandler(this, &GuideStepAtControl::OnGuideEnd));
}

void GuideStepAtControl::OnGuideEnd(const BaseEventArgs& args)
{
    const auto* ended = dynamic_cast<const EventArgsOne<GuideType>*>(&args);
    if (ended == nullptr || ended->param1 != _step) {
        return;
    }
    _timer.ForceEnd();
    // Harmless for a control that was never raised or is gone: LowerControl accepts both.
    GuideCtrl::LowerControl(_control.Get());
}

} // namespace Tarnwood
