#pragma once

namespace ArcadeFramework::detail {

/// The value of a slider position (0..1) over a range.
inline float FromSlider(float min, float max, float slider)
{
    return min + (max - min) * slider;
}

/// The slider position (0..1) of a value over a range.
inline float ToSlider(float min, float max, float value)
{
    return (value - min) / (max - min);
}

} // namespace ArcadeFramework::detail
