#pragma once

namespace Tarnwood {

/// The fill of a progress bar from a value and its goal, for the 0..1 sliders of the screens.
class BarFill
{
public:
    /// value / goal. A goal of 0 or less (a table without a scale) reads full once the value reaches it and empty
    /// before, so a bar never shows NaN or infinity.
    static float Ratio(float value, float goal) { return goal > 0.0f ? value / goal : (value >= goal ? 1.0f : 0.0f); }
};

} // namespace Tarnwood
