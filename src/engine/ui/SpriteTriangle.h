#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One triangle of a sprite in unit space (0..1, y up). `shade` darkens the tint of that part
// (1 = the full colour), so one colour still gives a shape its details.
struct SpriteTriangle {
    std::array<Vec2, 3> p;
    float shade = 1.0f;
};

using SpriteGeometry = std::vector<SpriteTriangle>;

// Signed area: positive when the corners run counter-clockwise.
inline float SignedArea(const SpriteTriangle& t) {
    const Vec2 a = t.p[1] - t.p[0];
    const Vec2 b = t.p[2] - t.p[0];
    return 0.5f * (a.x * b.y - a.y * b.x);
}

}  // namespace engine
