#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Twice the signed area (shoelace); positive when the points run counter-clockwise in the
// mathematical sense (x right, y up).
float signedArea(std::span<const glm::vec2> polygon);

// Ear clipping of a simple polygon (either winding, no repeated closing point, consecutive
// duplicates allowed). Returns index triples into `polygon`, each counter-clockwise in the
// mathematical sense. Throws std::invalid_argument for fewer than three distinct points, zero
// area or crossing edges.
std::vector<std::uint32_t> triangulatePolygon(std::span<const glm::vec2> polygon);

}  // namespace engine
