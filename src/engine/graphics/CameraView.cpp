/*
 * Builds a camera's view and projection matrices and projects world points through them. The
 * viewport version asks the pixel version and divides by the screen size, and the overloads
 * without a size first get one from ScreenPixels, so every projection goes through
 * CameraMatricesFor.
 */
#include "engine/graphics/CameraView.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/ScreenInfo.h"

namespace engine {

CameraMatrices CameraMatricesFor(const Camera& camera, Vec2 viewportPixels) {
    const Transform& t = camera.transform();
    const Vec3 eye = t.position();
    // A viewport without height falls back to a square aspect instead of dividing by zero.
    const float aspect = viewportPixels.y > 0.0f ? viewportPixels.x / viewportPixels.y : 1.0f;
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    // Keeps the depth range at least 0.001 deep: near 5 and far 2 become 5 and 5.001.
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 1e-3f);
    CameraMatrices m;
    m.view = lookAtView(eye, eye + t.forward(), t.up());
    if (camera.orthographic) {
        // Half the visible height: size 5 at aspect 0.5 shows 10 units high and 5 wide.
        const float h = camera.orthographicSize;
        m.projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    } else {
        m.projection = perspectiveProjection(camera.fieldOfView, aspect, nearPlane, farPlane);
    }
    return m;
}

std::optional<Vec2> WorldToScreenPoint(const Camera& camera, Vec3 world, Vec2 screenPixels) {
    const glm::ivec2 viewport(screenPixels);
    return worldToScreen(CameraMatricesFor(camera, screenPixels).viewProjection(), viewport, world);
}

std::optional<Vec2> WorldToViewportPoint(const Camera& camera, Vec3 world, Vec2 screenPixels) {
    auto pixel = WorldToScreenPoint(camera, world, screenPixels);
    if (!pixel) return std::nullopt;
    // Divides by the same whole-pixel size that the projection used, so fractions of a pixel do
    // not shift the result.
    return *pixel / Vec2(glm::ivec2(screenPixels));
}

Vec2 ScreenPixels(const Camera& camera) {
    if (const auto* screen = camera.scene().GetModule<ScreenInfo>())
        return Vec2(static_cast<float>(screen->width()), static_cast<float>(screen->height()));
    return Vec2(1080.0f, 1920.0f);
}

std::optional<Vec2> WorldToViewportPoint(const Camera& camera, Vec3 world) {
    return WorldToViewportPoint(camera, world, ScreenPixels(camera));
}

std::optional<Vec2> WorldToScreenPoint(const Camera& camera, Vec3 world) {
    return WorldToScreenPoint(camera, world, ScreenPixels(camera));
}

}  // namespace engine
