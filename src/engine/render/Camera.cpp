/*
 * Builds left-handed view and projection matrices with GLM and carries points between camera,
 * world and screen space.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

glm::mat4 lookAtView(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    return glm::lookAtLH(eye, target, up);
}

glm::mat4 perspectiveProjection(float verticalFovDegrees, float aspect, float nearPlane,
                                float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, nearPlane, farPlane);
}

glm::vec3 cameraPosition(const glm::mat4& view) {
    // Column 3 of the inverted view is the camera-space origin expressed in world space.
    return glm::vec3(glm::inverse(view)[3]);
}

std::optional<glm::vec2> worldToScreen(const glm::mat4& viewProjection, glm::ivec2 viewport,
                                       glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Checked before the divide: zero w has no quotient, and negative w would mirror the point.
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC (0, 0.5) in an 800x600 viewport gives (400, 450); points off screen are not clamped.
    return (ndc * 0.5f + 0.5f) * glm::vec2(viewport);
}

}  // namespace engine
