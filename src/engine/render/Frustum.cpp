#include "engine/render/Frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

BoundingSphere SphereAround(glm::vec3 min, glm::vec3 max) {
    return {(min + max) * 0.5f, glm::length(max - min) * 0.5f};
}

BoundingSphere PlaceSphere(const BoundingSphere& local, const glm::mat4& world) {
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    return {glm::vec3(world * glm::vec4(local.centre, 1.0f)), local.radius * scale};
}

Frustum::Frustum() {
    planes_.fill(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));  // every point lies one unit inside
}

Frustum Frustum::FromViewProjection(const glm::mat4& viewProjection) {
    // A point is shown where -w <= x, y, z <= w in clip space: each bound is a plane made of
    // the matrix's last row plus or minus one of the others.
    const glm::mat4 rows = glm::transpose(viewProjection);
    Frustum f;
    for (int axis = 0; axis < 3; ++axis) {
        f.planes_[2 * axis] = rows[3] + rows[axis];
        f.planes_[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : f.planes_) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
    return f;
}

bool Frustum::mayShow(const BoundingSphere& sphere) const {
    return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), sphere.centre) + plane.w >= -sphere.radius;
    });
}

}  // namespace engine
