#pragma once

#include "tools/levelgen/Level.h"

#include <functional>
#include <optional>
#include <vector>

namespace levelgen {

/// Where the segment from `a` to `b` first touches the box, as a fraction of its length (0 when it starts
/// inside), or none when it misses.
std::optional<float> SegmentHitsSolid(const Vector3& a, const Vector3& b, const Solid& solid);

/// The nearest solid along the segment among those `accept` takes, or null.
const Solid* FirstSolidOnSegment(const std::vector<Solid>& solids, const Vector3& a, const Vector3& b,
                                 const std::function<bool(const Solid&)>& accept);

/// The height of a solid's highest corner.
float SolidTop(const Solid& solid);

} // namespace levelgen
