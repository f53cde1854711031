/*
 * Collects vertices with unit normals, then index triples that are flipped when their face points
 * against the corners' normals. Vertices have to be added before the triangles that use them,
 * since triangle reads both back from the mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>

namespace engine {

std::uint32_t MeshBuilder::vertex(glm::vec3 position, glm::vec3 normal) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(glm::normalize(normal));
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = mesh_.positions[a];
    const glm::vec3 face = glm::cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa);
    // The cross product is twice the triangle's area long, so this drops areas below about 5e-8.
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 hint = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    if (glm::dot(face, hint) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Both halves share the diagonal a-c, so the corners must be given in order round the edge.
    triangle(a, b, c);
    triangle(a, c, d);
}

}  // namespace engine
