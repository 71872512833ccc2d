#include "engine/base/SeededRandom.h"

#include "engine/base/Log.h"

#include <limits>
#include <string>

namespace engine {

namespace {

constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeed = 161803398;

} // namespace

SeededRandom::SeededRandom(int32_t seed)
{
    const int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? kBig : (seed < 0 ? -seed : seed);
    int32_t mj = kSeed - subtraction;
    seedArray_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = mj - mk;
        if (mk < 0) {
            mk += kBig;
        }
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The subtraction may wrap in the 32-bit arithmetic the sequence is defined in.
            seedArray_[i] = static_cast<int32_t>(static_cast<uint32_t>(seedArray_[i]) -
                                                 static_cast<uint32_t>(seedArray_[1 + (i + 30) % 55]));
            if (seedArray_[i] < 0) {
                seedArray_[i] += kBig;
            }
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t SeededRandom::InternalSample()
{
    if (++inext_ >= 56) {
        inext_ = 1;
    }
    if (++inextp_ >= 56) {
        inextp_ = 1;
    }
    int32_t value = seedArray_[inext_] - seedArray_[inextp_];
    if (value == kBig) {
        --value;
    }
    if (value < 0) {
        value += kBig;
    }
    seedArray_[inext_] = value;
    return value;
}

double SeededRandom::Sample()
{
    return InternalSample() * (1.0 / kBig);
}

double SeededRandom::SampleForLargeRange()
{
    int32_t result = InternalSample();
    const bool negative = InternalSample() % 2 == 0;
    if (negative) {
        result = -result;
    }
    double d = result;
    d += kBig - 1;
    d /= 2.0 * static_cast<uint32_t>(kBig) - 1;
    return d;
}

int32_t SeededRandom::Next()
{
    return InternalSample();
}

int32_t SeededRandom::Next(int32_t maxValue)
{
    if (maxValue < 0) {
        Log::Error("SeededRandom::Next: the upper bound " + std::to_string(maxValue) + " is negative; answering 0.");
        return 0;
    }
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t SeededRandom::Next(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue) {
        Log::Error("SeededRandom::Next: the lower bound " + std::to_string(minValue) + " is above the upper bound " +
                   std::to_string(maxValue) + "; answering the lower bound.");
        return minValue;
    }
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kBig) {
        return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    }
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double SeededRandom::NextDouble()
{
    return Sample();
}

} // namespace engine
