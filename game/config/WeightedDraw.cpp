#include "game/config/WeightedDraw.h"

#include "engine/base/Random.h"

#include <limits>

namespace Tarnwood {

int64_t WeightedDraw::Below(int64_t total)
{
    if (total <= 0) {
        return 0;
    }
    if (total <= std::numeric_limits<int>::max()) {
        return engine::Random::Range(0, static_cast<int>(total));
    }
    // Two draws of 30 bits make 60, far more than any table of int weights adds up to; the modulo's bias is below
    // total / 2^60.
    constexpr int kSpan = 1 << 30;
    const uint64_t high = static_cast<uint64_t>(engine::Random::Range(0, kSpan));
    const uint64_t low = static_cast<uint64_t>(engine::Random::Range(0, kSpan));
    return static_cast<int64_t>((high << 30 | low) % static_cast<uint64_t>(total));
}

} // namespace Tarnwood
