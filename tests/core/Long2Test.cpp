#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Foundation::Long2;

namespace {

void ExpectFields(const Long2& v, float x, int64_t y, const std::string& what)
{
    EXPECT_EQ(v.x, x) << what << " gives " << v;
    EXPECT_EQ(v.y, y) << what << " gives " << v;
}

struct Case
{
    std::string what;
    std::function<Long2()> make;
    float x;
    int64_t y;
};

TEST(Long2Test, ConstructionAndNormalisation)
{
    const std::vector<Case> cases = {
        {"int 0", [] { return Long2(0); }, 0.0f, 0},
        {"int 5", [] { return Long2(5); }, 5.0f, 0},
        {"int 31622776", [] { return Long2(31622776); }, 31622776.0f, 0},
        {"int 31622777", [] { return Long2(31622777); }, 3162277.75f, 1},
        {"long 10^15", [] { return Long2(int64_t{1000000000000000}); }, 10000000.0f, 8},
        {"float 0.25", [] { return Long2(0.25f); }, 0.25f, 0},
        {"double 1.5e20", [] { return Long2(1.5e20); }, 15000000.0f, 13},
        {"(5, 0)", [] { return Long2(5, 0); }, 5.0f, 0},
        {"(123456789, 0)", [] { return Long2(123456789, 0); }, 12345679.0f, 1},
        {"(5, 3)", [] { return Long2(5, 3); }, 5000.0f, 0},
        {"(7.5f, 10)", [] { return Long2(7.5f, 10); }, 7500000.0f, 4},
        {"(0, 10)", [] { return Long2::Convert(Long2::Raw(0.0f, 10)); }, 0.0f, 3},
        {"(0, 5)", [] { return Long2::Convert(Long2::Raw(0.0f, 5)); }, 0.0f, 0},
        {"(-123456789, 0)", [] { return Long2(int64_t{-123456789}, int64_t{0}); }, -12345679.0f, 1},
        {"one", [] { return Long2::one; }, 1.0f, 0},
    };
    for (const Case& c : cases) {
        ExpectFields(c.make(), c.x, c.y, c.what);
    }
}

TEST(Long2Test, Arithmetic)
{
    const Long2 big(int64_t{1000000000000000});
    const std::vector<Case> cases = {
        {"9999999 + 1", [] { return Long2(9999999) + Long2(1); }, 10000000.0f, 0},
        {"5 - 7", [] { return Long2(5) - Long2(7); }, -2.0f, 0},
        {"3000000 * 20", [] { return Long2(3000000) * 20; }, 6000000.0f, 1},
        {"10^15 - 10^15", [big] { return big - big; }, 0.0f, 1},
        {"5 - 5", [] { return Long2(5) - Long2(5); }, 0.0f, 0},
        {"10^15 + 10^15", [big] { return big + big; }, 20000000.0f, 8},
        {"10^15 + 1 (1 vanishes)", [big] { return big + Long2(1); }, 10000000.0f, 8},
        {"-(5)", [] { return -Long2(5); }, -5.0f, 0},
        {"10^15 * 10^15", [big] { return big * big; }, 10000000.0f, 23},
        {"5 * 0.5f", [] { return Long2(5) * 0.5f; }, 2.5f, 0},
        {"5 * 0.1 (double)", [] { return Long2(5) * 0.1; }, 0.5f, 0},
        {"5 * int64 3", [] { return Long2(5) * int64_t{3}; }, 15.0f, 0},
        {"10 / 4", [] { return Long2(10) / 4; }, 2.5f, 0},
        {"10^15 / 10^15", [big] { return big / big; }, 1.0f, 0},
        {"1 / 3.0", [] { return Long2(1) / 3.0; }, static_cast<float>(1.0 / 3.0), 0},
        {"5 * 0", [] { return Long2(5) * 0; }, 0.0f, 0},
    };
    for (const Case& c : cases) {
        ExpectFields(c.make(), c.x, c.y, c.what);
    }
}

TEST(Long2Test, DivisionByZeroLogsAndKeepsTheDividend)
{
    const std::vector<std::function<Long2()>> divisions = {
        [] { return Long2(7) / Long2(0); },   [] { return Long2(7) / 0; },
        [] { return Long2(7) / int64_t{0}; }, [] { return Long2(7) / 0.0f; },
        [] { return Long2(7) / 0.0; },        [] { return Long2(7) / Long2::Raw(0.0f, 3); },
    };
    for (const auto& divide : divisions) {
        engine::LogCapture capture;
        ExpectFields(divide(), 7.0f, 0, "7 / zero");
        EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{"被除数为零"});
    }
}

TEST(Long2Test, Comparisons)
{
    const Long2 big(int64_t{1000000000000000});
    const Long2 zeroWithExponent = big - big;
    struct Comparison
    {
        std::string what;
        Long2 a;
        Long2 b;
        bool eq, lt, le, gt, ge;
    };
    const std::vector<Comparison> cases = {
        {"zero with exponent vs zero", zeroWithExponent, Long2::zero, true, false, true, false, true},
        {"(0,0) vs (0,3)", Long2::zero, Long2::Raw(0.0f, 3), true, false, true, false, true},
        {"5 vs 7", Long2(5), Long2(7), false, true, true, false, false},
        {"10^15 vs 5", big, Long2(5), false, false, false, true, true},
        {"-10^15 vs 5", -big, Long2(5), false, true, true, false, false},
        {"5,3 text vs 5000", Long2("5,3"), Long2(5000), false, false, true, false, true},
        {"10^20 vs 10^20 + 1", Long2(1e20), Long2(1e20) + Long2(1), true, false, true, false, true},
    };
    for (const Comparison& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a != c.b, !c.eq);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a >= c.b, c.ge);
    }
    EXPECT_FALSE(Long2::zero.Equals(Long2::Raw(0.0f, 3)));
    EXPECT_TRUE(Long2(5).Equals(std::any(Long2(5))));
    EXPECT_FALSE(Long2(5).Equals(std::any()));
    EXPECT_FALSE(Long2(5).Equals(std::any(5)));
    EXPECT_EQ(Long2::Raw(12345679.0f, 1).GetHashCode(), static_cast<int>((12345679u * 73856093u) ^ 19349663u));
}

TEST(Long2Test, TextForm)
{
    const std::vector<std::pair<Long2, std::string>> cases = {
        {Long2::zero, "0,0"},     {Long2(5), "5,0"},
        {Long2::one, "1,0"},      {Long2::Raw(12345679.0f, 1), "1.234568E+07,1"},
        {Long2(0.25f), "0.25,0"}, {Long2::Raw(0.00001f, 0), "1E-05,0"},
        {Long2(-2), "-2,0"},      {Long2(int64_t{1000000000000000}), "1E+07,8"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToString(), text);
        EXPECT_EQ(engine::Format("{0}", value), text);
        EXPECT_EQ(std::string(value), text);
    }
}

TEST(Long2Test, Parser)
{
    const std::vector<std::tuple<std::string, float, int64_t>> cases = {
        {"31622776", 31622776.0f, 0},
        {"123456789", 12345679.0f, 1},
        {"5,3", 5.0f, 3},
        {"2,-1", 0.2f, 0},
        {"0,9", 0.0f, 0},
        {"1.234568E+07,1", 12345680.0f, 1},
        {"5", 5.0f, 0},
        {"5,3,7", 5.0f, 3},
        {"-250,2", -250.0f, 2},
    };
    for (const auto& [text, x, y] : cases) {
        engine::LogCapture capture;
        ExpectFields(Long2(text), x, y, "\"" + text + "\"");
        EXPECT_FALSE(capture.Any(engine::LogLevel::Error)) << text;
    }

    engine::LogCapture capture;
    ExpectFields(Long2("abc"), 0.0f, 0, "\"abc\"");
    const std::vector<std::string> errors = capture.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "long abc溢出Input string was not in a correct format.");

    EXPECT_THROW(Long2("1,abc"), engine::FormatException);
    EXPECT_THROW(Long2("1,99999999999999999999"), engine::OverflowException);
}

TEST(Long2Test, ExponentsSaturateInsteadOfWrapping)
{
    constexpr int64_t kMax = INT64_MAX;
    const Long2 huge = Long2::Raw(5000000.0f, kMax - 3);
    const std::vector<Case> cases = {
        {"the largest texts", [] { return Long2("9223372036854775807,9223372036854775807"); }, 9223372.0f, kMax},
        {"huge x huge", [huge] { return huge * huge; }, 25000000.0f, kMax},
        {"huge + huge", [huge] { return huge + huge; }, 10000000.0f, kMax - 3},
        {"huge x 10^15", [huge] { return huge * Long2(int64_t{1000000000000000}); }, 5000000.0f, kMax},
        {"5 / huge", [huge] { return Long2(5) / huge; }, 0.0f, 0},
        {"(huge with 10 digits) normalised", [] { return Long2::Convert(Long2::Raw(1e10f, kMax)); }, 10000000.0f, kMax},
        {"a negative raw exponent aligned", [] { return Long2::Raw(5.0f, INT64_MIN) + Long2(5); }, 5.0f, 0},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        ExpectFields(c.make(), c.x, c.y, c.what);
        EXPECT_FALSE(capture.Any(engine::LogLevel::Error)) << c.what;
    }
}

TEST(Long2Test, AMantissaThatIsNoNumberIsAnUnreadableAmount)
{
    const std::vector<std::pair<std::string, std::function<Long2()>>> cases = {
        {"Infinity", [] { return Long2("Infinity"); }},
        {"NaN,3", [] { return Long2("NaN,3"); }},
        {"Infinity,0", [] { return Long2(5) / 1e-40f; }},
        {"Infinity,0", [] { return Long2(5) * 1e300; }},
        {"NaN,0", [] { return Long2(std::nan("")); }},
        {"-Infinity,2", [] { return -Long2::Raw(std::numeric_limits<float>::infinity(), 2); }},
    };
    for (const auto& [text, make] : cases) {
        engine::LogCapture capture;
        ExpectFields(make(), 0.0f, 0, text);
        EXPECT_EQ(
            capture.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"long " + text + "溢出Value was either too large or too small for a Single."})
            << text;
    }
}

// A saved record with an amount.
struct Wallet
{
    Long2 gold;
    ENGINE_FIELDS(Wallet, gold)
};

TEST(Long2Test, TheSaveNeverHoldsANullAmountAndReadsAnOversizedOneAsZero)
{
    Wallet wallet;
    wallet.gold = Long2::Raw(std::numeric_limits<float>::infinity(), 4);
    const std::string text = engine::json::ToJsonText(wallet);
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    Wallet back;
    back.gold = Long2(7);
    ASSERT_TRUE(engine::json::FromJsonText(text, back, "wallet"));
    EXPECT_TRUE(back.gold.Equals(Long2::zero)) << back.gold;

    engine::LogCapture capture;
    ASSERT_TRUE(engine::json::FromJsonText(R"({"gold": {"x": 1e39, "y": 2}})", back, "wallet"));
    ExpectFields(back.gold, 0.0f, 0, "x 1e39");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST(Long2Test, TextRoundTripKeepsSevenDigits)
{
    const Long2 value = Long2(int64_t{123456789012});
    const Long2 back(value.ToString());
    EXPECT_EQ(back.y, value.y);
    EXPECT_NEAR(back.x, value.x, 1.0f);
}

TEST(Long2ToolsTest, ListRandomKeepsTheElementsAndLeavesOneElementAlone)
{
    std::vector<int> one = {42};
    Tarnwood::Long2Tools::ListRandom(one);
    EXPECT_EQ(one, std::vector<int>{42});

    std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
    Tarnwood::Long2Tools::ListRandom(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
