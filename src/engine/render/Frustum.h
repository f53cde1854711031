#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A sphere around everything a mesh draws, in the mesh's own space.
struct BoundingSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

BoundingSphere SphereAround(glm::vec3 min, glm::vec3 max);

// The sphere of `local` once placed by `world` (rotation, translation and scale): large enough
// for any scale, exact without one.
BoundingSphere PlaceSphere(const BoundingSphere& local, const glm::mat4& world);

// The six planes of what a view-projection shows (GL clip space, depth -1..1). The default one
// holds everything: a frame without a camera culls nothing.
class Frustum {
  public:
    Frustum();
    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    // False only for a sphere wholly outside one plane; a sphere near a corner may pass.
    bool mayShow(const BoundingSphere& sphere) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset
};

}  // namespace engine
