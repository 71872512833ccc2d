#include "ui/widgets/CustomSlider.h"

#include "engine/resources/Registration.h"

#include <algorithm>

namespace {

const auto kRegistration = engine::RegisterComponent<CustomSlider, engine::Slider>("CustomSlider");

} // namespace

void CustomSlider::SetEnableMaxValue(float value)
{
    enableMaxValue = value;
    onEnableMaxValueChange.Invoke(value);
}

void CustomSlider::Set(float input, bool sendCallback)
{
    Slider::Set(std::min(input, enableMaxValue), sendCallback);
}
