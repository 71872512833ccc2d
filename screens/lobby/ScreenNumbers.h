#pragma once

#include "core/numbers/Long2.h"

#include <string>

namespace Tarnwood {

/// The numbers the lobby's screens show by shared rules: whole points from a big number, saturated to 32 bits, and
/// the fill of a progress bar between two thresholds.
class ScreenNumbers
{
public:
    /// The whole part of `value`, saturated to 32 bits (0 for not-a-number).
    static int Whole(double value);
    /// The number at the start of `text`, its whole part saturated to 32 bits (0 for text that holds no number).
    static int ParseWhole(const std::string& text);
    /// The whole part of an amount as UnitConvertMgr::GetIntValue(value, length) writes it, saturated to 32 bits.
    static int IntValue(const Foundation::Long2& value, int length);
    /// The whole points of an amount as the progress screens read them (9 digits of the unit table).
    static int WholePoints(const Foundation::Long2& value) { return IntValue(value, 9); }
    /// current / target clamped to 0..1 (an empty target reads full once reached).
    static float Fill(float current, float target);
    /// The fill of a bar from threshold `from` to threshold `to` at `value`, clamped to 0..1; equal thresholds read
    /// full once reached.
    static float Between(double value, double from, double to)
    {
        return Fill(static_cast<float>(value - from), static_cast<float>(to - from));
    }
};

} // namespace Tarnwood
