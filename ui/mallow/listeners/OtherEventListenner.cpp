/*
 * Relays value changes from the controls on one object to outside callbacks, adding the object's
 * name. Awake subscribes private handlers to whichever of the four control kinds it finds and
 * remembers those controls; OnDestroy unsubscribes the same handlers. In between, each handler
 * announces the event's name through `onEvent` and then calls the typed event with the new value.
 */
#include "ui/mallow/listeners/OtherEventListenner.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<OtherEventListenner, engine::Behaviour>("MallowFramework.OtherEventListenner");
}

// Each control is optional. One that is not found leaves its reference null, and OnDestroy then
// skips it.
void OtherEventListenner::Awake()
{
    if (auto* input = GetComponent<engine::InputField>()) {
        input_ = input;
        input->onValueChanged.Add(engine::Action<const std::string&>(this, &OtherEventListenner::OnInputChanged));
        input->onEndEdit.Add(engine::Action<const std::string&>(this, &OtherEventListenner::OnInputEnded));
    }
    if (auto* toggle = GetComponent<engine::Toggle>()) {
        toggle_ = toggle;
        toggle->onValueChanged.Add(engine::Action<bool>(this, &OtherEventListenner::OnToggleChanged));
    }
    if (auto* scrollbar = GetComponent<engine::Scrollbar>()) {
        scrollbar_ = scrollbar;
        scrollbar->onValueChanged.Add(engine::Action<float>(this, &OtherEventListenner::OnScrollbarChanged));
    }
    if (auto* slider = GetComponent<engine::Slider>()) {
        slider_ = slider;
        slider->onValueChanged.Add(engine::Action<float>(this, &OtherEventListenner::OnSliderChanged));
    }
}

// Each Remove names the same object and method as the matching Add in Awake, so a subscription
// added there needs its counterpart here. Without it the control would keep a callback into a
// destroyed component. A control that went away first reads as null and needs no removal.
void OtherEventListenner::OnDestroy()
{
    if (auto* input = input_.Get()) {
        input->onValueChanged.Remove(engine::Action<const std::string&>(this, &OtherEventListenner::OnInputChanged));
        input->onEndEdit.Remove(engine::Action<const std::string&>(this, &OtherEventListenner::OnInputEnded));
    }
    if (auto* toggle = toggle_.Get()) {
        toggle->onValueChanged.Remove(engine::Action<bool>(this, &OtherEventListenner::OnToggleChanged));
    }
    if (auto* scrollbar = scrollbar_.Get()) {
        scrollbar->onValueChanged.Remove(engine::Action<float>(this, &OtherEventListenner::OnScrollbarChanged));
    }
    if (auto* slider = slider_.Get()) {
        slider->onValueChanged.Remove(engine::Action<float>(this, &OtherEventListenner::OnSliderChanged));
    }
}

void OtherEventListenner::OnInputChanged(const std::string& text)
{
    onEvent.Invoke(std::string("onStrValueChange"));
    inputvalueChangeAction.Invoke(Name(), text);
}

// Runs on the field's end-of-edit event, separately from the per-change handler, and passes the
// text the field reports at that moment.
void OtherEventListenner::OnInputEnded(const std::string& text)
{
    onEvent.Invoke(std::string("onEditEnd"));
    inputeditEndAction.Invoke(Name(), text);
}

void OtherEventListenner::OnToggleChanged(bool isOn)
{
    onEvent.Invoke(std::string("onBoolValueChange"));
    togglevalueChangeAction.Invoke(Name(), isOn);
}

// The scrollbar and the slider announce the same name, so a callback on `onEvent` cannot tell them
// apart; the separate typed events can.
void OtherEventListenner::OnScrollbarChanged(float value)
{
    onEvent.Invoke(std::string("onFloatValueChange"));
    scrollbarvalueChangeAction.Invoke(Name(), value);
}

void OtherEventListenner::OnSliderChanged(float value)
{
    onEvent.Invoke(std::string("onFloatValueChange"));
    slidervalueChangeAction.Invoke(Name(), value);
}

// Empties only the outgoing events. The subscriptions to the controls stay until OnDestroy, so
// changes still arrive here and callbacks added later are served.
void OtherEventListenner::ClearCallbacks()
{
    inputvalueChangeAction.Clear();
    inputeditEndAction.Clear();
    togglevalueChangeAction.Clear();
    scrollbarvalueChangeAction.Clear();
    slidervalueChangeAction.Clear();
    onEvent.Clear();
}

void OtherEventListenner::OnApplicationQuit()
{
    ClearCallbacks();
}

} // namespace MallowFramework
