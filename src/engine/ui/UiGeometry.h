#pragma once

#include <array>
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Inclusive at the lower-left edges, exclusive at the upper-right ones, so that two
    // rectangles sharing an edge never both contain a point on it.
    bool Contains(Vec2 p) const;
    bool operator==(const UiRect&) const = default;
};

// A parallelogram: the unit square (u, v) in [0, 1] placed at origin + u * axisX + v * axisY.
// An element's rectangle after rotation and scale.
struct UiQuad {
    Vec2 origin{0.0f};
    Vec2 axisX{0.0f};
    Vec2 axisY{0.0f};

    Vec2 At(Vec2 unit) const { return origin + unit.x * axisX + unit.y * axisY; }
    // Corners counter-clockwise from the lower left of the unit square.
    std::array<Vec2, 4> Corners() const;
    UiRect Bounds() const;
    // Where p lies in unit space; none when the quad has no area (a zero scale).
    std::optional<Vec2> ToUnit(Vec2 p) const;
    bool Contains(Vec2 p) const;
};

// 2D affine maps as 3x3 matrices acting on (x, y, 1).
using UiAffine = glm::mat3;

inline Vec2 Apply(const UiAffine& m, Vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
UiAffine UiTranslate(Vec2 offset);
UiAffine UiScale(Vec2 scale);
// The plane part of a 3D rotation and scale: the images of the x and y axes, seen along z.
UiAffine UiRotateScale(const Quat& rotation, Vec2 scale);
// The rectangle through the map, as a parallelogram.
UiQuad MapRect(const UiAffine& m, const UiRect& rect);

}  // namespace engine
