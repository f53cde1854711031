/*
 * Builds flat shapes as shaded triangles appended to triangles_. Outlines go through Convex,
 * except that Ellipse writes its own fan around the centre. Curves are straight segments,
 * kRoundSegments to a full ellipse. Rotate changes triangles already stored, so it has to follow
 * the calls that add them.
 */
#include "engine/ui/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

Vec2 OnEllipse(Vec2 centre, Vec2 radii, float angle) {
    return centre + radii * Vec2(std::cos(angle), std::sin(angle));
}

}  // namespace

void ShapeBuilder::Rect(Vec2 min, Vec2 max, float shade) {
    Convex({min, {max.x, min.y}, max, {min.x, max.y}}, shade);
}

void ShapeBuilder::Convex(std::initializer_list<Vec2> outline, float shade) {
    Convex(std::vector<Vec2>(outline), shade);
}

// Fans n points into n - 2 triangles; fewer than three add nothing. The outline must be convex, or
// triangles would spill outside it.
void ShapeBuilder::Convex(const std::vector<Vec2>& outline, float shade) {
    for (std::size_t i = 2; i < outline.size(); ++i)
        triangles_.push_back({{outline[0], outline[i - 1], outline[i]}, shade});
}

void ShapeBuilder::Ellipse(Vec2 centre, Vec2 radii, float shade) {
    for (int i = 0; i < kRoundSegments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / kRoundSegments;
        const float a1 = kTau * static_cast<float>(i + 1) / kRoundSegments;
        triangles_.push_back(
            {{centre, OnEllipse(centre, radii, a0), OnEllipse(centre, radii, a1)}, shade});
    }
}

void ShapeBuilder::Ring(Vec2 centre, float outer, float inner, float shade) {
    Arc(centre, inner, outer, 0.0f, 360.0f, shade);
}

void ShapeBuilder::Arc(Vec2 centre, float inner, float outer, float fromDegrees, float toDegrees,
                       float shade) {
    const float from = fromDegrees * kDeg2Rad;
    const float sweep = (toDegrees - fromDegrees) * kDeg2Rad;
    // Segments scale with the sweep, so 90 degrees takes about a quarter of kRoundSegments. The
    // absolute value allows toDegrees below fromDegrees, which runs the arc clockwise.
    const int segments =
        std::max(1, static_cast<int>(std::ceil(kRoundSegments * std::abs(sweep) / kTau)));
    for (int i = 0; i < segments; ++i) {
        const float a0 = from + sweep * static_cast<float>(i) / segments;
        const float a1 = from + sweep * static_cast<float>(i + 1) / segments;
        Convex({OnEllipse(centre, Vec2(inner), a0), OnEllipse(centre, Vec2(outer), a0),
                OnEllipse(centre, Vec2(outer), a1), OnEllipse(centre, Vec2(inner), a1)},
               shade);
    }
}

void ShapeBuilder::RoundedRect(Vec2 min, Vec2 max, Vec2 radii, float shade) {
    // Larger radii would make the corners cross; a 100 x 40 box with radii of 30 gets 30 x 20.
    radii = glm::min(radii, (max - min) * 0.5f);
    constexpr int kCornerSegments = kRoundSegments / 4;
    // The order matters: corner 0 sweeps from -90 to 0 degrees, so it must be the bottom right,
    // and the rest follow counter-clockwise.
    const Vec2 centres[4] = {{max.x - radii.x, min.y + radii.y},
                             {max.x - radii.x, max.y - radii.y},
                             {min.x + radii.x, max.y - radii.y},
                             {min.x + radii.x, min.y + radii.y}};
    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each quarter are included; the joins between one corner's last point and
        // the next one's first form the straight sides.
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float a = kTau * (static_cast<float>(corner) - 1.0f) / 4.0f +
                            kTau / 4.0f * static_cast<float>(i) / kCornerSegments;
            outline.push_back(OnEllipse(centres[corner], radii, a));
        }
    }
    Convex(outline, shade);
}

void ShapeBuilder::Line(Vec2 a, Vec2 b, float halfWidth, float shade) {
    const Vec2 d = b - a;
    const float length = std::sqrt(glm::dot(d, d));
    // A line without length has no direction and would divide by zero below.
    if (length <= 0.0f) return;
    // From (0, 0) to (10, 0) with halfWidth 2, side is (0, 2).
    const Vec2 side = Vec2(-d.y, d.x) * (halfWidth / length);
    Convex({a - side, b - side, b + side, a + side}, shade);
}

// Triangles before index mark stay put. Positive degrees turn counter-clockwise: 90 about the
// origin takes (1, 0) to (0, 1).
void ShapeBuilder::Rotate(std::size_t mark, Vec2 pivot, float degrees) {
    const float c = std::cos(degrees * kDeg2Rad);
    const float s = std::sin(degrees * kDeg2Rad);
    for (std::size_t i = mark; i < triangles_.size(); ++i) {
        for (Vec2& p : triangles_[i].p) {
            const Vec2 d = p - pivot;
            p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
}

}  // namespace engine
