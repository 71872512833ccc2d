#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// A seedable generator of the managed runtime's kind: Knuth's subtractive generator, seeded from one int, so that
/// a seed gives the same sequence as the runtime's generator of that seed. Each instance keeps its own state (use
/// one per thread); unlike engine::Random it is not process-wide. Out-of-range arguments are logged and answer the
/// nearest sensible value instead of throwing.
class SeededRandom
{
public:
    /// A generator starting from `seed` (negative seeds count as their absolute value).
    explicit SeededRandom(int32_t seed);

    /// A non-negative int below 2^31 - 1.
    int32_t Next();
    /// An int in [0, maxValue); 0 for maxValue 0 (a negative maxValue is logged and answers 0).
    int32_t Next(int32_t maxValue);
    /// An int in [minValue, maxValue); minValue when the two are equal (maxValue below minValue is logged and
    /// answers minValue).
    int32_t Next(int32_t minValue, int32_t maxValue);
    /// A real in [0, 1).
    double NextDouble();

private:
    int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    std::array<int32_t, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

} // namespace engine
