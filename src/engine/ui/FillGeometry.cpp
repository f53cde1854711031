/*
 * Cuts sprite triangles in the unit square down to the part a fill amount leaves visible.
 * ApplyFill turns the settings into convex regions, each a list of half-planes, and clips every
 * triangle against each region. Straight fills take their single region from FillWindow, radial
 * ones theirs from RadialRegions. What survives is a convex polygon, which is split back into
 * triangles carrying the source triangle's shade.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the points where dot(normal, p) + offset >= 0.
struct HalfPlane {
    Vec2 normal;
    float offset;
    float Eval(Vec2 p) const { return glm::dot(normal, p) + offset; }
};

using Polygon = std::vector<Vec2>;
using Region = std::vector<HalfPlane>;  // a convex piece: every half-plane at once

Polygon Clip(const Polygon& polygon, const HalfPlane& plane) {
    Polygon out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const float fa = plane.Eval(a);
        const float fb = plane.Eval(b);
        if (fa >= 0.0f) out.push_back(a);
        // The signs differ here, so fa - fb is not zero. With fa = 1 and fb = -3 the crossing lies
        // 0.25 of the way from a to b. If a is exactly on the plane and b outside, the same point
        // goes in twice.
        if ((fa >= 0.0f) != (fb >= 0.0f)) out.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    return out;
}

void AppendFan(const Polygon& polygon, float shade, SpriteGeometry& out) {
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        SpriteTriangle t{{polygon[0], polygon[i - 1], polygon[i]}, shade};
        // Drops slivers, including those from points that Clip emitted twice.
        if (std::abs(SignedArea(t)) > 1e-9f) out.push_back(t);
    }
}

// The side of the ray from `centre` along `dir` that a turn in the fill's sense sweeps into.
HalfPlane AheadOf(Vec2 centre, Vec2 dir, bool clockwise) {
    // cross(dir, p - centre) is positive on the counter-clockwise side.
    const float sign = clockwise ? -1.0f : 1.0f;
    const Vec2 normal = sign * Vec2(-dir.y, dir.x);
    // The offset puts the plane's edge through centre, where Eval gives 0.
    return {normal, -glm::dot(normal, centre)};
}

Vec2 Origin360Direction(int origin) {
    switch (static_cast<Origin360>(origin)) {
        case Origin360::Right:
            return {1.0f, 0.0f};
        case Origin360::Bottom:
            return {0.0f, -1.0f};
        case Origin360::Left:
            return {-1.0f, 0.0f};
        case Origin360::Top:
        default:
            return {0.0f, 1.0f};
    }
}

Vec2 Turn(Vec2 dir, float angle, bool clockwise) {
    const float a = clockwise ? -angle : angle;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {dir.x * c - dir.y * s, dir.x * s + dir.y * c};
}

// A sweep of at most half a turn is convex: ahead of its first ray and behind its last.
std::vector<Region> RadialRegions(const FillSettings& fill, float amount) {
    const Vec2 centre(0.5f);
    const Vec2 start = Origin360Direction(fill.origin);
    const float total = amount * 2.0f * kPi;
    std::vector<Region> regions;
    // Two half-planes cannot enclose more than half a turn, so a larger sweep is split. Clockwise
    // from the top with amount 0.75, the first pass gives the right half and the second the bottom
    // left quarter.
    for (float from = 0.0f; from < total; from += kPi) {
        const float to = std::min(total, from + kPi);
        const HalfPlane ahead = AheadOf(centre, Turn(start, from, fill.clockwise), fill.clockwise);
        HalfPlane behind = AheadOf(centre, Turn(start, to, fill.clockwise), fill.clockwise);
        // Negating both parts flips the plane, keeping the side the sweep has already passed.
        behind.normal = -behind.normal;
        behind.offset = -behind.offset;
        regions.push_back({ahead, behind});
    }
    return regions;
}

}  // namespace

UiRect FillWindow(const FillSettings& fill) {
    const float a = std::clamp(fill.amount, 0.0f, 1.0f);
    switch (fill.method) {
        case FillMethod::Horizontal:
            if (static_cast<OriginHorizontal>(fill.origin) == OriginHorizontal::Right)
                return {{1.0f - a, 0.0f}, {a, 1.0f}};
            return {{0.0f, 0.0f}, {a, 1.0f}};
        case FillMethod::Vertical:
            if (static_cast<OriginVertical>(fill.origin) == OriginVertical::Top)
                return {{0.0f, 1.0f - a}, {1.0f, a}};
            return {{0.0f, 0.0f}, {1.0f, a}};
        case FillMethod::Radial360:
            break;
    }
    return {{0.0f, 0.0f}, {1.0f, 1.0f}};
}

SpriteGeometry ApplyFill(const SpriteGeometry& geometry, const FillSettings& fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount >= 1.0f) return geometry;
    if (amount <= 0.0f) return {};

    std::vector<Region> regions;
    if (fill.method == FillMethod::Radial360) {
        regions = RadialRegions(fill, amount);
    } else {
        const UiRect w = FillWindow(fill);
        // Inside means x - min.x >= 0 and max.x - x >= 0, and the same for y; a fill of 0.25 from
        // the right keeps x from 0.75 to 1.
        regions.push_back({{{1.0f, 0.0f}, -w.min.x},
                           {{-1.0f, 0.0f}, w.max().x},
                           {{0.0f, 1.0f}, -w.min.y},
                           {{0.0f, -1.0f}, w.max().y}});
    }

    SpriteGeometry out;
    for (const SpriteTriangle& t : geometry) {
        // A triangle spanning two regions yields pieces from both; the regions share just an edge,
        // so no area is drawn twice.
        for (const Region& region : regions) {
            Polygon polygon(t.p.begin(), t.p.end());
            for (const HalfPlane& plane : region) {
                polygon = Clip(polygon, plane);
                if (polygon.size() < 3) break;
            }
            if (polygon.size() >= 3) AppendFan(polygon, t.shade, out);
        }
    }
    return out;
}

}  // namespace engine
