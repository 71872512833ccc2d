#pragma once

#include "core/base/MarkedFields.h"
#include "core/mallow/roles/UIEventHandlers.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class InputField;
class Scrollbar;
class Slider;
class Toggle;
} // namespace engine

namespace MallowFramework {

/// Turns the value changes of the input field, toggle, slider and scrollbar on its own object into callbacks that
/// carry the object's name, each after `onEvent` with the event's name. It subscribes when it is made, with no
/// hidden-event rule; quitting drops every callback.
class OtherEventListenner : public engine::Behaviour
{
public:
    engine::Event<const std::string&, const std::string&> inputvalueChangeAction;
    engine::Event<const std::string&, const std::string&> inputeditEndAction;
    engine::Event<const std::string&, bool> togglevalueChangeAction;
    engine::Event<const std::string&, float> scrollbarvalueChangeAction;
    engine::Event<const std::string&, float> slidervalueChangeAction;
    engine::Event<const std::string&> onEvent;

    /// Drops every callback.
    void ClearCallbacks();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    ENGINE_FIELDS_INHERIT(OtherEventListenner, engine::Behaviour)
    EVENT_FIELDS(inputvalueChangeAction, inputeditEndAction, togglevalueChangeAction, scrollbarvalueChangeAction,
                 slidervalueChangeAction, onEvent)

private:
    void OnInputChanged(const std::string& text);
    void OnInputEnded(const std::string& text);
    void OnToggleChanged(bool isOn);
    void OnScrollbarChanged(float value);
    void OnSliderChanged(float value);

    engine::Ref<engine::InputField> input_;
    engine::Ref<engine::Toggle> toggle_;
    engine::Ref<engine::Scrollbar> scrollbar_;
    engine::Ref<engine::Slider> slider_;
};

} // namespace MallowFramework
