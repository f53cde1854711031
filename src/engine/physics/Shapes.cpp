#include "engine/physics/Shapes.h"

#include <type_traits>

namespace engine {

namespace {

Aabb BoundsOfShape(const Sphere& s) {
    return {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
}

Aabb BoundsOfShape(const Obb& box) {
    // Reach along each world axis: the box's half extents projected onto it.
    Vec3 reach(0.0f);
    for (int k = 0; k < 3; ++k)
        reach += glm::abs(box.axes[k]) * box.halfExtents[k];
    return {box.center - reach, box.center + reach};
}

Aabb BoundsOfShape(const Capsule& c) {
    return {glm::min(c.a, c.b) - Vec3(c.radius), glm::max(c.a, c.b) + Vec3(c.radius)};
}

}  // namespace

bool SameBits(const Shape& a, const Shape& b) {
    if (a.index() != b.index()) return false;
    // Every shape is floats alone, so it has no padding to compare.
    return std::visit(
        [&b](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            static_assert(sizeof(S) % sizeof(float) == 0);
            return SameBits<S>(s, std::get<S>(b));
        },
        a);
}

Aabb BoundsOf(const Shape& shape) {
    return std::visit([](const auto& s) { return BoundsOfShape(s); }, shape);
}

}  // namespace engine
