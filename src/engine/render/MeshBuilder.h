#pragma once

#include <cstdint>

#include "engine/render/Mesh.h"

namespace engine {

// Accumulates vertices and triangles; each triangle is wound to agree with its vertex normals,
// so generators only say which vertices form a face, never in which order.
class MeshBuilder {
  public:
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal);
    // Degenerate triangles (collapsed at a pole or apex) are dropped.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    MeshData take() { return std::move(mesh_); }

  private:
    MeshData mesh_;
};

}  // namespace engine
