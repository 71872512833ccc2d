#pragma once

#include <cstdint>

namespace Tarnwood {

/// The draw behind every choice by weight (chest and box items, ranking bands and climbs, bounty tasks, box
/// kinds). Weights add up in 64 bits, so a draw covers totals beyond the int range.
class WeightedDraw
{
public:
    /// A uniform draw in [0, total) from the game's one generator; 0 when total <= 0. A total that fits an int
    /// draws exactly as engine::Random::Range(0, total) does, so seeded sequences stay as they were.
    static int64_t Below(int64_t total);
};

} // namespace Tarnwood
