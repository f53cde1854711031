#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Lit surfaces take the main light and the lit circles of the world; unlit ones show `color`
// as it stands. `emissive` is added on top either way, so lamps glow in the dark.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    glm::vec3 emissive{0.0f};
    bool lit = true;
    bool transparent = false;
};

}  // namespace engine
