/*
 * Finds a mesh's axis-aligned box by growing it from the first position; an empty mesh gives a
 * zero box.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

namespace engine {

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    Bounds b{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace engine
