/*
 * Tests line segments against turned boxes and finds a box's highest point. FirstSolidOnSegment
 * runs SegmentHitsSolid over a list and keeps the smallest fraction; nothing is stored between
 * calls.
 */
#include "tools/levelgen/Solids.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

std::optional<float> SegmentHitsSolid(const Vector3& a, const Vector3& b, const Solid& solid)
{
    // Slabs in the box's own frame.
    const Quaternion toLocal = Quaternion::Inverse(solid.rotation);
    // In the box's frame its faces lie at plus and minus `half` on each axis. Turning the segment
    // does not change its fractions, so the result needs no conversion back.
    const Vector3 p = toLocal * (a - solid.center);
    const Vector3 d = toLocal * (b - a);
    float enter = 0.0f;
    float leave = 1.0f;
    const float start[3] = {p.x, p.y, p.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float half[3] = {solid.half.x, solid.half.y, solid.half.z};
    for (int axis = 0; axis < 3; ++axis) {
        // The segment runs along this pair of faces, so dividing would blow up. It misses if it
        // starts outside them; otherwise this axis sets no limit.
        if (std::abs(dir[axis]) < 1e-9f) {
            if (start[axis] < -half[axis] || start[axis] > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-half[axis] - start[axis]) / dir[axis];
        float t1 = (half[axis] - start[axis]) / dir[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // For a half size of 1 and x going from -3 to 1, t0 is 2/4 = 0.5 and t1 is 4/4 = 1, so the
        // box is entered halfway.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    return enter;
}

const Solid* FirstSolidOnSegment(const std::vector<Solid>& solids, const Vector3& a, const Vector3& b,
                                 const std::function<bool(const Solid&)>& accept)
{
    const Solid* nearest = nullptr;
    // Above any possible fraction, so a hit at the very end, 1.0, still counts. On a tie the
    // earlier solid stays.
    float best = 2.0f;
    for (const Solid& solid : solids) {
        if (!accept(solid)) {
            continue;
        }
        if (std::optional<float> t = SegmentHitsSolid(a, b, solid); t && *t < best) {
            best = *t;
            nearest = &solid;
        }
    }
    return nearest;
}

float SolidTop(const Solid& solid)
{
    float top = -1e9f;
    // The three bits of `corner` pick the sign on x, y and z, so 0 to 7 covers all eight corners.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? solid.half.x : -solid.half.x, (corner & 2) ? solid.half.y : -solid.half.y,
                            (corner & 4) ? solid.half.z : -solid.half.z);
        top = std::max(top, (solid.center + solid.rotation * local).y);
    }
    return top;
}

} // namespace levelgen
