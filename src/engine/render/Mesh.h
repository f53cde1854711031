#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// CPU-side triangle mesh. Triangles are wound so that cross(b - a, c - a) points along the
// outward normal; in our left-handed world that reads clockwise from outside, which is why the
// renderer treats clockwise as front-facing. Colours, when there are any (one per vertex),
// multiply the material's colour: several grounds can then share one mesh and one draw.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec3> colors;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;
};

}  // namespace engine
