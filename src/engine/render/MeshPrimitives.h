#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Primitive meshes for the low-poly models. Every shape is centred on the origin (the ground
// excepted), with its axis along +Y; the default sizes fit a unit cube, the capsule a 1x2x1 box.
MeshData makeBox(glm::vec3 size = glm::vec3(1.0f));
MeshData makeSphere(float radius = 0.5f, int segments = 12, int rings = 8);
MeshData makeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
MeshData makeCone(float radius = 0.5f, float height = 1.0f, int segments = 12);
// height is the full length, caps included; it is raised to 2 * radius when shorter.
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 8);
// Flat shapes lie in the XZ plane and face +Y.
MeshData makePlane(float width = 1.0f, float depth = 1.0f);
MeshData makeDisc(float radius = 0.5f, int segments = 16);

// Island ground: the outline's points are (x, z), in either winding, without a repeated closing
// point. The top face lies at y = 0; a skirt hangs `thickness` below it so the edge reads as solid.
// Throws std::invalid_argument for fewer than three distinct points or an outline that cannot be
// triangulated (zero area, self-intersecting).
MeshData makeGround(std::span<const glm::vec2> outline, float thickness = 0.3f);

}  // namespace engine
