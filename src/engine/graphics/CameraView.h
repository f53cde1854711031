#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;

// A camera's matrices for a viewport: the view from its transform (looking along its forward
// axis, its up axis up) and its perspective or orthographic projection.
struct CameraMatrices {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection() const { return projection * view; }
};

CameraMatrices CameraMatricesFor(const Camera& camera, Vec2 viewportPixels);

// Where a world point shows through the camera on a screen of `screenPixels`: as fractions of
// the screen, (0, 0) at the bottom left and (1, 1) at the top right, or in pixels with the origin
// at the bottom left. Empty when the point is behind the camera. The overloads without a size
// use the scene's ScreenInfo (or 1080 x 1920 when it has none).
std::optional<Vec2> WorldToViewportPoint(const Camera& camera, Vec3 world, Vec2 screenPixels);
std::optional<Vec2> WorldToScreenPoint(const Camera& camera, Vec3 world, Vec2 screenPixels);
std::optional<Vec2> WorldToViewportPoint(const Camera& camera, Vec3 world);
std::optional<Vec2> WorldToScreenPoint(const Camera& camera, Vec3 world);

// The scene's screen in pixels (ScreenInfo, or 1080 x 1920 when it has none).
Vec2 ScreenPixels(const Camera& camera);

}  // namespace engine
