#pragma once

#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Slider.h"

#include <limits>

/// A slider with a ceiling below its maximum: every change of the value (drags, taps on the track, keys and code)
/// stops at `enableMaxValue`, while the bar still spans up to the maximum, so the part beyond shows as locked.
class CustomSlider : public engine::Slider
{
public:
    /// Raised with the new ceiling each time it is set.
    engine::Event<float> onEnableMaxValueChange;

    /// The highest value a change may reach (no ceiling unless set).
    float EnableMaxValue() const { return enableMaxValue; }
    /// Stores the ceiling and raises onEnableMaxValueChange; the current value is left as it is.
    void SetEnableMaxValue(float value);

    ENGINE_FIELDS_DERIVED(CustomSlider, engine::Slider, enableMaxValue)

protected:
    /// Limits the input to the ceiling, then sets it as the toolkit's slider does.
    void Set(float input, bool sendCallback) override;

private:
    float enableMaxValue = std::numeric_limits<float>::max();
};
