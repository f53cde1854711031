#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Marks the engine::Camera on the same object as the one the game is seen through (otherwise
// it is the first camera in the scene) and gives the colour behind everything.
class MainCamera : public Component {
  public:
    Vec4 backgroundColor{0.05f, 0.07f, 0.12f, 1.0f};

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
