#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Left-handed camera matrices for our world (+X right, +Y up, +Z forward) with GL's clip depth
// of -1..1. A camera above and behind the target, looking along +Z, shows world +X to the
// right of the screen and world +Z toward the top.
glm::mat4 lookAtView(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});
glm::mat4 perspectiveProjection(float verticalFovDegrees, float aspect, float nearPlane,
                                float farPlane);
glm::vec3 cameraPosition(const glm::mat4& view);

// Pixel position (origin bottom left) of a world point; empty when it lies behind the camera.
std::optional<glm::vec2> worldToScreen(const glm::mat4& viewProjection, glm::ivec2 viewport,
                                       glm::vec3 world);

}  // namespace engine
