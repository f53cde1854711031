#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/ui/SpriteTriangle.h"

namespace engine {

// Appends simple filled figures to a triangle list in unit space.
class ShapeBuilder {
  public:
    static constexpr int kRoundSegments = 40;

    void Rect(Vec2 min, Vec2 max, float shade);
    // A convex outline, in either turning sense.
    void Convex(std::initializer_list<Vec2> outline, float shade);
    void Convex(const std::vector<Vec2>& outline, float shade);
    void Ellipse(Vec2 centre, Vec2 radii, float shade);
    void Ring(Vec2 centre, float outer, float inner, float shade);
    // The band between two radii from one angle to another (degrees, counter-clockwise from +x).
    void Arc(Vec2 centre, float inner, float outer, float fromDegrees, float toDegrees,
             float shade);
    void RoundedRect(Vec2 min, Vec2 max, Vec2 radii, float shade);
    // A bar of the given half width from a to b.
    void Line(Vec2 a, Vec2 b, float halfWidth, float shade);

    std::size_t Mark() const { return triangles_.size(); }
    // Turns what was added since the mark about a point (degrees, counter-clockwise).
    void Rotate(std::size_t mark, Vec2 pivot, float degrees);

    SpriteGeometry Take() { return std::move(triangles_); }

  private:
    SpriteGeometry triangles_;
};

}  // namespace engine
