/*
 * Turns wide or textual numbers into ints that saturate instead of overflowing, and ratios into
 * bar fills. IntValue goes through ParseWhole, which goes through Whole.
 */
#include "screens/lobby/ScreenNumbers.h"

#include "game/config/UnitConvertMgr.h"
#include "screens/lobby/BarFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tarnwood {

int ScreenNumbers::Whole(double value)
{
    if (!std::isfinite(value)) {
        return value > 0.0 ? std::numeric_limits<int>::max() : (value < 0.0 ? std::numeric_limits<int>::min() : 0);
    }
    const double whole = std::trunc(value);
    // The bounds are tested before the cast, because casting a double outside int's range is
    // undefined behaviour: 3e9 gives 2147483647, and -2.7 gives -2.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(whole);
}

int ScreenNumbers::ParseWhole(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod leaves `end` at `begin` when it converts nothing, so "abc" gives 0 while "12.9x"
    // gives 12.
    return end == begin ? 0 : Whole(value);
}

int ScreenNumbers::IntValue(const Foundation::Long2& value, int length)
{
    return ParseWhole(UnitConvertMgr::Instance().GetIntValue(value, length));
}

float ScreenNumbers::Fill(float current, float target)
{
    return std::clamp(BarFill::Ratio(current, target), 0.0f, 1.0f);
}

} // namespace Tarnwood
