#pragma once

#include "engine/core/Component.h"

namespace engine {

// A scene camera: vertical field of view in degrees, or an orthographic half height.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
};

}  // namespace engine
