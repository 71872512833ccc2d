#pragma once

#include "engine/base/Fields.h"

#include <any>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Foundation {

/// The amount type of every currency, prop, cost and reward: a single-precision mantissa `x` times ten to the power
/// `y`. After every operation the value is normalised: the exponent never goes below 0, a value below 10^7.5 (about
/// 31.6 million) is a plain mantissa with exponent 0, and a larger one keeps a mantissa of seven to eight integer
/// digits (3,162,277.66 to 31,622,776.6). Arithmetic is exactly the single- and double-precision steps of the
/// definitions in Long2.cpp, so results match to the last bit everywhere. Text form "x,y", the mantissa printed with
/// at most 7 significant digits ("0,0", "5,0", "1.234568E+07,1").
///
/// Limits: exponent sums and differences saturate at the 64-bit range; a mantissa that would not be finite
/// (infinity, NaN, such as 5 / 1e-40 or the text "Infinity") is logged like an unreadable amount and gives zero.
struct Long2
{
    /// The mantissa.
    float x = 0.0f;
    /// The decimal exponent.
    int64_t y = 0;

    /// Saved and read as exactly these two fields. A mantissa that is not finite, which only a value set by hand can
    /// hold, is written as zero: JSON has no such number, and a null amount could not be read back.
    static constexpr size_t kFieldCount = 2;
    template <class Visitor> void VisitFields(Visitor&& visitor)
    {
        visitor(std::string_view("x"), x);
        visitor(std::string_view("y"), y);
    }
    template <class Visitor> void VisitFields(Visitor&& visitor) const
    {
        const bool finite = std::isfinite(x);
        const float storedX = finite ? x : 0.0f;
        const int64_t storedY = finite ? y : 0;
        visitor(std::string_view("x"), storedX);
        visitor(std::string_view("y"), storedY);
    }
    /// Once read: a mantissa beyond the float range is an unreadable amount (logged as the text parser does, zero).
    void OnAfterDeserialize();

    /// Zero.
    static const Long2 zero;
    /// One.
    static const Long2 one;

    /// Zero.
    constexpr Long2() = default;
    /// The normalised value of x × 10^y (x converted to float).
    template <std::integral A, std::integral B>
    requires(!std::same_as<A, bool> && !std::same_as<B, bool>) Long2(A x, B y)
        : Long2(Convert(Raw(static_cast<float>(x), static_cast<int64_t>(y))))
    {}
    /// The normalised value of x × 10^y.
    template <std::integral B>
    requires(!std::same_as<B, bool>) Long2(float x, B y) : Long2(Convert(Raw(x, static_cast<int64_t>(y)))) {}
    /// The value v.
    explicit Long2(int v);
    /// The value v.
    explicit Long2(int64_t v);
    /// The value v (other integer types).
    template <std::integral I>
    requires(!std::same_as<I, int> && !std::same_as<I, int64_t> && !std::same_as<I, bool>) explicit Long2(I v)
        : Long2(static_cast<int64_t>(v))
    {}
    /// The value v.
    explicit Long2(float v);
    /// The value v.
    explicit Long2(double v);
    /// Reads the "x,y" text form (a text without a comma is a mantissa with exponent 0). An unreadable or
    /// non-finite mantissa is logged and gives zero; an unreadable exponent throws the parse error
    /// (engine::FormatException or engine::OverflowException). The result is not normalised: "5,3" stays (5, 3).
    explicit Long2(std::string_view s);
    /// As the string_view form.
    explicit Long2(const std::string& s) : Long2(std::string_view(s)) {}
    /// As the string_view form.
    explicit Long2(const char* s) : Long2(std::string_view(s)) {}

    /// The exact fields, without normalising.
    static constexpr Long2 Raw(float x, int64_t y)
    {
        Long2 v;
        v.x = x;
        v.y = y;
        return v;
    }

    /// Normalises (x, y) in place.
    static void Convert(float& x, int64_t& y);
    /// The normalised copy of a value.
    static Long2 Convert(Long2 value);

    friend Long2 operator+(const Long2& lhs, const Long2& rhs);
    friend Long2 operator-(const Long2& lhs, const Long2& rhs);
    friend Long2 operator-(const Long2& value);
    friend Long2 operator*(const Long2& lhs, const Long2& rhs);
    friend Long2 operator*(const Long2& lhs, int n);
    friend Long2 operator*(const Long2& lhs, int64_t n);
    friend Long2 operator*(const Long2& lhs, float f);
    friend Long2 operator*(const Long2& lhs, double d);
    friend Long2 operator/(const Long2& lhs, const Long2& rhs);
    friend Long2 operator/(const Long2& lhs, int n);
    friend Long2 operator/(const Long2& lhs, int64_t n);
    friend Long2 operator/(const Long2& lhs, float n);
    friend Long2 operator/(const Long2& lhs, double n);

    /// Both mantissas zero (whatever the exponents), or equal mantissas and exponents.
    friend bool operator==(const Long2& lhs, const Long2& rhs);
    friend bool operator!=(const Long2& lhs, const Long2& rhs) { return !(lhs == rhs); }
    /// The comparisons look at the sign of the mantissa of lhs - rhs.
    friend bool operator<(const Long2& lhs, const Long2& rhs);
    friend bool operator<=(const Long2& lhs, const Long2& rhs);
    friend bool operator>(const Long2& lhs, const Long2& rhs);
    friend bool operator>=(const Long2& lhs, const Long2& rhs);

    /// Equal mantissas and exponents (no zero rule).
    bool Equals(const Long2& other) const { return x == other.x && y == other.y; }
    /// Equals for a boxed value; false when `obj` is empty or holds no Long2.
    bool Equals(const std::any& obj) const;
    /// (int)x × 73856093 xor (int)y × 19349663, wrapping at 32 bits.
    int GetHashCode() const;

    /// Index 0 reads x; any other index reads y as a float.
    float operator[](int index) const { return index == 0 ? x : static_cast<float>(y); }
    /// Index 0 writes x; any other index writes y (truncated).
    void Set(int index, float value);

    /// The "x,y" text.
    std::string ToString() const;
    /// The "x,y" text.
    explicit operator std::string() const { return ToString(); }
};

inline constexpr Long2 Long2::zero = Long2::Raw(0.0f, 0);
inline constexpr Long2 Long2::one = Long2::Raw(1.0f, 0);

/// The "x,y" text, for engine::Format (the format is ignored).
std::string ToString(const Long2& value, std::string_view format = {});
/// Writes the "x,y" text.
std::ostream& operator<<(std::ostream& os, const Long2& value);

} // namespace Foundation

/// Hashes as GetHashCode.
template <> struct std::hash<Foundation::Long2>
{
    size_t operator()(const Foundation::Long2& v) const { return static_cast<size_t>(v.GetHashCode()); }
};
