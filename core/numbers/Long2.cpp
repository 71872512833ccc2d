#include "core/numbers/Long2.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <ostream>

namespace Foundation {

namespace {

// Powers of ten as pow(10, e) gives them; exact for 0..22, and the nearest double for the negative ones, which is
// what a correctly rounded pow returns.
constexpr std::array<double, 45> kPowersOfTen = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};

double PowerOfTen(int64_t e)
{
    if (e >= -22 && e <= 22) {
        return kPowersOfTen[static_cast<size_t>(e + 22)];
    }
    return std::pow(10.0, static_cast<double>(e));
}

// The exponent that brings |v| to seven or eight integer digits: log10(|v|) - 7 rounded to the nearest integer,
// halves to even. A value that is not finite is left as it is, rather than converting infinity to an integer.
int64_t RoundExponent(double v)
{
    const double l = std::log10(std::fabs(v)) - 7.0;
    if (!std::isfinite(l)) {
        return 0;
    }
    return static_cast<int64_t>(std::nearbyint(l));
}

// Exponent arithmetic that stops at the ends of the 64-bit range instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

int64_t SaturatingSub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
    return difference;
}

// An amount that is no number: logged as an unreadable amount text is; the caller makes it zero.
void LogNotFinite(std::string_view text)
{
    engine::Log::Error("long " + std::string(text) + "溢出Value was either too large or too small for a Single.");
}

// The normalisation of a raw mantissa and exponent, with the zero test that addition, multiplication and division
// make first.
Long2 PreNormalised(float r, int64_t s)
{
    if (r == 0.0f) {
        return Long2::zero;
    }
    const int64_t k = RoundExponent(r);
    return Long2::Convert(Long2::Raw(static_cast<float>(static_cast<double>(r) / PowerOfTen(k)), SaturatingAdd(s, k)));
}

// A value from a number in double precision: its exponent, then the normalisation of the scaled mantissa.
Long2 FromNumber(double v)
{
    if (v == 0.0) {
        return Long2::zero;
    }
    const int64_t k = RoundExponent(v);
    return Long2::Convert(Long2::Raw(static_cast<float>(v / PowerOfTen(k)), k));
}

// The two mantissas aligned to the larger exponent, each rounded to float.
struct Aligned
{
    float a;
    float b;
    int64_t m;
};

Aligned Align(const Long2& lhs, const Long2& rhs)
{
    const int64_t m = lhs.y > rhs.y ? lhs.y : rhs.y;
    return {static_cast<float>(PowerOfTen(SaturatingSub(lhs.y, m)) * static_cast<double>(lhs.x)),
            static_cast<float>(PowerOfTen(SaturatingSub(rhs.y, m)) * static_cast<double>(rhs.x)), m};
}

void LogDivisionByZero()
{
    engine::Log::Error("被除数为零");
}

} // namespace

Long2::Long2(int v) : Long2(FromNumber(static_cast<double>(v))) {}
Long2::Long2(int64_t v) : Long2(FromNumber(static_cast<double>(v))) {}
Long2::Long2(float v) : Long2(FromNumber(static_cast<double>(v))) {}
Long2::Long2(double v) : Long2(FromNumber(v)) {}

Long2::Long2(std::string_view s)
{
    const std::vector<std::string> parts = engine::Split(s, U',');
    int64_t exponent = 0;
    if (parts.size() >= 2) {
        exponent = engine::Parse<int64_t>(parts[1]);
    }
    float c = 0.0f;
    try {
        c = engine::Parse<float>(parts[0]);
    } catch (const std::exception& e) {
        engine::Log::Error("long " + std::string(s) + "溢出" + e.what());
        return;
    }
    if (!std::isfinite(c)) {
        LogNotFinite(s);
        return;
    }
    if (c == 0.0f) {
        return;
    }
    const int64_t k = RoundExponent(c);
    if (k >= 0) {
        // Only large mantissas are scaled down; a small one keeps its digits and its exponent.
        c = static_cast<float>(static_cast<double>(c) / PowerOfTen(k));
        exponent = SaturatingAdd(exponent, k);
    }
    x = c;
    y = exponent;
    if (y < 0) {
        x = static_cast<float>(PowerOfTen(y) * static_cast<double>(c));
        y = 0;
    }
}

void Long2::Convert(float& x, int64_t& y)
{
    if (!std::isfinite(x)) {
        LogNotFinite(Raw(x, y).ToString());
        x = 0.0f;
        y = 0;
        return;
    }
    const int64_t e = x == 0.0f ? -7 : RoundExponent(x);
    x = static_cast<float>(static_cast<double>(x) / PowerOfTen(e));
    y = SaturatingAdd(y, e);
    if (y < 0) {
        x = static_cast<float>(PowerOfTen(y) * static_cast<double>(x));
        y = 0;
    }
}

Long2 Long2::Convert(Long2 value)
{
    Convert(value.x, value.y);
    return value;
}

Long2 operator+(const Long2& lhs, const Long2& rhs)
{
    const Aligned v = Align(lhs, rhs);
    return PreNormalised(v.a + v.b, v.m);
}

Long2 operator-(const Long2& lhs, const Long2& rhs)
{
    // No zero test: equal operands give a zero that keeps part of the exponent.
    const Aligned v = Align(lhs, rhs);
    return Long2::Convert(Long2::Raw(v.a - v.b, v.m));
}

Long2 operator-(const Long2& value)
{
    return Long2::Convert(Long2::Raw(-value.x, value.y));
}

Long2 operator*(const Long2& lhs, const Long2& rhs)
{
    return PreNormalised(lhs.x * rhs.x, SaturatingAdd(lhs.y, rhs.y));
}

Long2 operator*(const Long2& lhs, int n)
{
    return PreNormalised(static_cast<float>(n) * lhs.x, lhs.y);
}

Long2 operator*(const Long2& lhs, int64_t n)
{
    return PreNormalised(static_cast<float>(n) * lhs.x, lhs.y);
}

Long2 operator*(const Long2& lhs, float f)
{
    return PreNormalised(lhs.x * f, lhs.y);
}

Long2 operator*(const Long2& lhs, double d)
{
    return PreNormalised(static_cast<float>(static_cast<double>(lhs.x) * d), lhs.y);
}

Long2 operator/(const Long2& lhs, const Long2& rhs)
{
    if (rhs.x == 0.0f) {
        LogDivisionByZero();
        return lhs;
    }
    return PreNormalised(lhs.x / rhs.x, SaturatingSub(lhs.y, rhs.y));
}

Long2 operator/(const Long2& lhs, int n)
{
    if (n == 0) {
        LogDivisionByZero();
        return lhs;
    }
    return PreNormalised(lhs.x / static_cast<float>(n), lhs.y);
}

Long2 operator/(const Long2& lhs, int64_t n)
{
    if (n == 0) {
        LogDivisionByZero();
        return lhs;
    }
    return PreNormalised(lhs.x / static_cast<float>(n), lhs.y);
}

Long2 operator/(const Long2& lhs, float n)
{
    if (n == 0.0f) {
        LogDivisionByZero();
        return lhs;
    }
    return PreNormalised(lhs.x / n, lhs.y);
}

Long2 operator/(const Long2& lhs, double n)
{
    if (n == 0.0) {
        LogDivisionByZero();
        return lhs;
    }
    return PreNormalised(static_cast<float>(static_cast<double>(lhs.x) / n), lhs.y);
}

bool operator==(const Long2& lhs, const Long2& rhs)
{
    if (lhs.x == 0.0f && rhs.x == 0.0f) {
        return true;
    }
    return lhs.x == rhs.x && lhs.y == rhs.y;
}

bool operator<(const Long2& lhs, const Long2& rhs)
{
    return (lhs - rhs).x < 0.0f;
}

bool operator<=(const Long2& lhs, const Long2& rhs)
{
    return (lhs - rhs).x <= 0.0f;
}

bool operator>(const Long2& lhs, const Long2& rhs)
{
    return (lhs - rhs).x > 0.0f;
}

bool operator>=(const Long2& lhs, const Long2& rhs)
{
    return (lhs - rhs).x >= 0.0f;
}

void Long2::OnAfterDeserialize()
{
    if (!std::isfinite(x)) {
        LogNotFinite(ToString());
        *this = zero;
    }
}

bool Long2::Equals(const std::any& obj) const
{
    const Long2* other = std::any_cast<Long2>(&obj);
    return other != nullptr && Equals(*other);
}

int Long2::GetHashCode() const
{
    // (int)x truncates toward zero; a mantissa outside the int range (never a normalised one) saturates.
    int32_t truncated = 0;
    if (std::isfinite(x)) {
        const double t = std::trunc(static_cast<double>(x));
        truncated = t >= 2147483647.0 ? INT32_MAX : t <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(t);
    }
    const uint32_t a = static_cast<uint32_t>(truncated) * 73856093u;
    const uint32_t b = static_cast<uint32_t>(static_cast<uint64_t>(y)) * 19349663u;
    return static_cast<int>(a ^ b);
}

void Long2::Set(int index, float value)
{
    if (index == 0) {
        x = value;
    } else {
        // Truncation toward zero; values beyond the exponent's range saturate instead of being undefined.
        if (!std::isfinite(value)) {
            y = 0;
        } else if (value >= 9.2233720368547758e18f) {
            y = INT64_MAX;
        } else if (value <= -9.2233720368547758e18f) {
            y = INT64_MIN;
        } else {
            y = static_cast<int64_t>(value);
        }
    }
}

std::string Long2::ToString() const
{
    return engine::ToString(x) + "," + engine::ToString(y);
}

std::string ToString(const Long2& value, std::string_view)
{
    return value.ToString();
}

std::ostream& operator<<(std::ostream& os, const Long2& value)
{
    return os << value.ToString();
}

} // namespace Foundation
