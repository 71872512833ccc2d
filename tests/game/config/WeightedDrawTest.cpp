#include "game/config/WeightedDraw.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Tarnwood::WeightedDraw;

TEST(WeightedDrawTest, IntTotalsDrawAsTheGeneratorDoesAndLargerTotalsReachTheirWholeRange)
{
    std::vector<int64_t> drawn;
    std::vector<int64_t> generated;
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        drawn.push_back(WeightedDraw::Below(i % 2 == 0 ? 1000 : std::numeric_limits<int>::max()));
    }
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        generated.push_back(engine::Random::Range(0, i % 2 == 0 ? 1000 : std::numeric_limits<int>::max()));
    }
    EXPECT_EQ(drawn, generated) << "seeded draws of ordinary tables stay as they were";

    const int64_t total = int64_t{1} << 40;
    int64_t lowest = total;
    int64_t highest = -1;
    for (int i = 0; i < 2000; ++i) {
        const int64_t r = WeightedDraw::Below(total);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, total);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_LT(lowest, total / 100);
    EXPECT_GT(highest, total - total / 100);
    EXPECT_EQ(WeightedDraw::Below(0), 0);
    EXPECT_EQ(WeightedDraw::Below(-5), 0);
}

} // namespace
