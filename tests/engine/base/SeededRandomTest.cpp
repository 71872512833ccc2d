#include "engine/base/SeededRandom.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <limits>

using engine::SeededRandom;

TEST(SeededRandomTest, ASeedGivesTheRuntimesSequence)
{
    SeededRandom zero(0);
    EXPECT_EQ(zero.Next(), 1559595546);
    EXPECT_EQ(zero.Next(), 1755192844);
    EXPECT_EQ(zero.Next(), 1649316166);

    // Negative seeds count as their absolute value; the smallest int is taken as the largest.
    SeededRandom a(-1234), b(1234);
    SeededRandom c(std::numeric_limits<int32_t>::min()), d(std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Next(), b.Next());
        EXPECT_EQ(c.Next(), d.Next());
    }
}

TEST(SeededRandomTest, DrawsStayInTheirRanges)
{
    SeededRandom random(77);
    for (int i = 0; i < 2000; ++i) {
        const int32_t n = random.Next();
        EXPECT_GE(n, 0);
        EXPECT_LT(n, std::numeric_limits<int32_t>::max());
        const int32_t below = random.Next(7);
        EXPECT_GE(below, 0);
        EXPECT_LT(below, 7);
        const int32_t between = random.Next(-3, 4);
        EXPECT_GE(between, -3);
        EXPECT_LT(between, 4);
        const int32_t wide = random.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
        const double real = random.NextDouble();
        EXPECT_GE(real, 0.0);
        EXPECT_LT(real, 1.0);
    }
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(5, 5), 5);
}

TEST(SeededRandomTest, BoundsTheWrongWayRoundAreReportedAndAnswerTheLowerOne)
{
    engine::LogCapture log;
    SeededRandom random(3);
    EXPECT_EQ(random.Next(-4), 0);
    EXPECT_EQ(random.Next(9, 2), 9);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}
