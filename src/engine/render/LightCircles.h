#pragma once

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/ShaderGlobals.h"

namespace engine {

// The world shader's reading of the shader globals. Circle n (1-based) is "_ObjPos<n>" (xyz
// centre; only x and z matter) and "_Radius<n>" (world radius); an unset or non-positive radius
// leaves the slot dark. Outside every circle lit surfaces are multiplied by "_NightTint"; the
// edge fades over "_EdgeSoftness" world units centred on the radius.
// The lit circles are handed over packed, in slot order, with their count: the shader then
// pays per pixel for the lights that are on, not for every slot.
inline constexpr int kLightCircleCount = 16;
inline constexpr glm::vec4 kDefaultNightTint{0.22f, 0.25f, 0.42f, 1.0f};
inline constexpr float kDefaultEdgeSoftness = 1.5f;

struct LightCircleUniforms {
    std::array<glm::vec4, kLightCircleCount> circles{};  // xyz centre, w radius; lit first
    int count = 0;                                       // lit circles at the front
    glm::vec4 nightTint = kDefaultNightTint;
    float edgeSoftness = kDefaultEdgeSoftness;
};

class LightCircleReader {
  public:
    LightCircleReader();
    LightCircleUniforms read(const ShaderGlobals& globals) const;

  private:
    std::array<std::string, kLightCircleCount> positionNames_;
    std::array<std::string, kLightCircleCount> radiusNames_;
};

}  // namespace engine
