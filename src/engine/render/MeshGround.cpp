/*
 * Builds a ground slab from an outline: the triangulated top first, then one outward-facing quad
 * per edge for the skirt. The top's vertices keep the outline's order, so the triangulation's
 * indices map straight onto them.
 */
#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Triangulation.h"

namespace engine {

MeshData makeGround(std::span<const glm::vec2> outline, float thickness) {
    const std::vector<std::uint32_t> triangles = triangulatePolygon(outline);
    MeshBuilder b;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    std::vector<std::uint32_t> top;
    for (glm::vec2 p : outline)
        top.push_back(b.vertex({p.x, 0.0f, p.y}, up));
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        b.triangle(top[triangles[t]], top[triangles[t + 1]], top[triangles[t + 2]]);
    }
    if (thickness <= 0.0f) return b.take();

    // Counter-clockwise in (x, z) keeps the outside on the right of each edge.
    const float winding = signedArea(outline) > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % outline.size()];
        // A repeated point makes an edge of no length, whose normal could not be normalized.
        if (p == q) continue;
        const glm::vec2 d = q - p;
        // On a counter-clockwise square the edge (0,0) to (1,0) has d = (1,0), which gives
        // (0,0,-1), away from the square; a clockwise outline needs the sign turned.
        const glm::vec3 out = glm::normalize(glm::vec3(d.y, 0.0f, -d.x)) * winding;
        b.quad(b.vertex({p.x, 0.0f, p.y}, out), b.vertex({q.x, 0.0f, q.y}, out),
               b.vertex({q.x, -thickness, q.y}, out), b.vertex({p.x, -thickness, p.y}, out));
    }
    return b.take();
}

}  // namespace engine
