#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// One flat layer of ground seen from above: a top face over an outline at a height, with a
// skirt hanging `thickness` below its edge (none at 0).
struct GroundLayer {
    std::vector<glm::vec2> outline;  // (x, z), either winding, no repeated closing point
    float height = 0.0f;
    float thickness = 0.0f;
    glm::vec4 color{1.0f};  // alpha below 1 lets the layers under it show through
};

// The layers as one mesh in which no two top faces overlap, so that each pixel is shaded once.
// The plane is cut along every edge of every layer; each piece is the top face of the highest
// layer over it, coloured (per vertex) with that layer blended over those below it, the lowest
// taken as opaque. Where a piece steps down to a lower one a wall closes the step: the higher
// layer's skirt as far as it reaches, and below that what lies under the higher layer, as seen
// past its edge. Drawn lit with a white material, it looks as the layers drawn one over another
// did, save that nothing shows through a translucent layer but the layers under it.
// Pieces that meet share their vertices (no T-junctions), so the mesh has no cracks.
// Throws std::invalid_argument for a layer of fewer than three distinct points.
MeshData mergeGroundLayers(std::span<const GroundLayer> layers);

}  // namespace engine
