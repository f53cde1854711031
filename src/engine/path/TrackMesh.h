#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle mesh of a track, laid out like the renderer's mesh data: flat-shaded faces, each
// triangle wound so that cross(b - a, c - a) points along its outward normal.
struct TrackMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
