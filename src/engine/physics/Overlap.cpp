/*
 * Decides whether two shapes overlap. Overlaps dispatches on the two concrete shape kinds to a
 * Test overload. Pairs with a sphere or capsule shrink the round shape to its centre or core
 * segment and compare a squared distance with the radii; two boxes are compared by their
 * projections on candidate axes. The helpers keep no state, so they can be called in any order.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Shapes.h"

// Narrow phase: exact tests for every pair of shape kinds; touching counts.
namespace engine {

namespace {

float LengthSq(const Vec3& v) {
    return glm::dot(v, v);
}

// Projects p on the line through a and b and clamps the parameter to the segment. With a =
// (0,0,0), b = (4,0,0) and p = (6,1,0) it is 24 / 16 = 1.5, clamped to 1, so b is returned.
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len = LengthSq(ab);
    // A capsule whose ends coincide has no direction; without this the division below would be 0 /
    // 0.
    if (len <= 0.0f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f);
}

// Clamps the offset along each box axis to the half extent, which needs unit axes at right angles.
// A point inside comes back unchanged, up to rounding, so its distance is zero.
Vec3 ClosestOnBox(const Vec3& p, const Obb& box) {
    const Vec3 d = p - box.center;
    Vec3 q = box.center;
    for (int k = 0; k < 3; ++k)
        q += box.axes[k] *
             std::clamp(glm::dot(d, box.axes[k]), -box.halfExtents[k], box.halfExtents[k]);
    return q;
}

float DistanceSqToBox(const Vec3& p, const Obb& box) {
    return LengthSq(p - ClosestOnBox(p, box));
}

// Closest distance between segments p1-q1 and p2-q2, squared.
float SegmentSegmentDistanceSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = LengthSq(d1);
    const float e = LengthSq(d2);
    const float f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) return LengthSq(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so the
            // threshold below is relative to their lengths. For d1 = (2,0,0) and d2 = (0,3,0) it
            // is 4 * 9 - 0 = 36.
            const float denom = a * e - b * b;
            // Parallel segments: any s works, t follows from it.
            if (denom > 1e-7f * a * e) s = std::clamp((b * f - c * e) / denom, 0.0f, 1.0f);
            t = (b * s + f) / e;
            // t was solved for the endless second line. Past an end it is pinned there, and s must
            // be solved again for that end point, or the two points would no longer be the
            // closest.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

// The squared distance from a point moving along a segment to a convex box is convex in the
// segment parameter, so a golden-section search finds its minimum; it stops as soon as it is
// within reach.
float SegmentBoxDistanceSq(const Vec3& a, const Vec3& b, const Obb& box, float reachSq) {
    auto at = [&](float t) { return DistanceSqToBox(a + (b - a) * t, box); };
    constexpr float kGolden = 0.618034f;
    float lo = 0.0f;
    float hi = 1.0f;
    // The golden ratio lets each round reuse one inner sample and compute just one. The first
    // samples are at 0.382 and 0.618; when hi becomes 0.618, the old 0.382 is already the new
    // upper sample, since 0.618 * 0.618 = 0.382.
    float x1 = hi - kGolden * (hi - lo);
    float x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    float best = std::min({at(0.0f), at(1.0f), f1, f2});
    for (int i = 0; i < 48 && best > reachSq; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
            best = std::min(best, f1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
            best = std::min(best, f2);
        }
    }
    // At or below reachSq this is just some distance within reach, not the minimum, so it suits a
    // comparison with reachSq alone.
    return best;
}

bool Within(float distanceSq, float reach) {
    return distanceSq <= reach * reach;
}

bool Test(const Sphere& a, const Sphere& b) {
    return Within(LengthSq(a.center - b.center), a.radius + b.radius);
}

bool Test(const Sphere& s, const Obb& box) {
    return Within(DistanceSqToBox(s.center, box), s.radius);
}

bool Test(const Sphere& s, const Capsule& c) {
    return Within(LengthSq(s.center - ClosestOnSegment(s.center, c.a, c.b)), s.radius + c.radius);
}

bool Test(const Capsule& a, const Capsule& b) {
    return Within(SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b), a.radius + b.radius);
}

bool Test(const Capsule& c, const Obb& box) {
    return Within(SegmentBoxDistanceSq(c.a, c.b, box, c.radius * c.radius), c.radius);
}

// Separating axis test over the 15 candidate axes of two oriented boxes.
bool Test(const Obb& a, const Obb& b) {
    float r[3][3];
    float absR[3][3];
    // A small bias keeps near-parallel edge pairs from producing a degenerate cross axis.
    constexpr float kBias = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kBias;
        }
    const Vec3 offset = b.center - a.center;
    const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]),
                        glm::dot(offset, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (dist > ra + eb[j]) return false;
    }
    // The cross products of one edge direction from each box. They are not normalised: distance
    // and radii scale alike, so the comparison holds. For i = j = 0, ra is ea[1] * absR[2][0] +
    // ea[2] * absR[1][0].
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// The pairs above are written one way round; the rest follow by symmetry.
bool Test(const Obb& box, const Sphere& s) {
    return Test(s, box);
}
bool Test(const Capsule& c, const Sphere& s) {
    return Test(s, c);
}
bool Test(const Obb& box, const Capsule& c) {
    return Test(c, box);
}

}  // namespace

// std::visit needs a Test for each ordered pair of kinds, so a new kind of shape must bring
// overloads both ways round or this no longer compiles.
bool Overlaps(const Shape& a, const Shape& b) {
    return std::visit([](const auto& x, const auto& y) { return Test(x, y); }, a, b);
}

}  // namespace engine
