#pragma once

#include <array>

namespace engine {

// The primitive shapes a MeshRenderer draws (MeshPrimitives at their default, unit sizes: the
// object's scale gives the size).
enum class PrimitiveMesh { Box, Sphere, Cylinder, Cone, Capsule, Plane, Disc };

inline constexpr std::array<const char*, 7> kPrimitiveMeshNames = {
    "Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Disc"};

}  // namespace engine
