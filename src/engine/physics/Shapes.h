#pragma once

#include <variant>

#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace engine {

// World-space volumes the colliders reduce to for one overlap test.

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

// Oriented box: column k of `axes` is the unit axis along which `halfExtents[k]` reaches.
struct Obb {
    Vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    Vec3 halfExtents{0.0f};
};

// Every point within `radius` of the segment from `a` to `b`.
struct Capsule {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
};

using Shape = std::variant<Sphere, Obb, Capsule>;

Aabb BoundsOf(const Shape& shape);

inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
// Touching counts as overlapping.
bool Overlaps(const Shape& a, const Shape& b);
// The same kind of shape with the same bits in every field (so -0 and 0 differ, and a NaN
// matches itself).
bool SameBits(const Shape& a, const Shape& b);

}  // namespace engine
