#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (`direction`: 0 = X, 1 = Y, 2 = Z; any other value reads as
// Y). `height` is the full length including both caps. The scale along the axis stretches the
// height, the larger of the other two scale axes the radius; a height below twice the radius
// leaves a sphere.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Shape worldShape() const override;

  private:
    ShapeFields shapeFields() const override {
        return {radius, height, static_cast<float>(direction)};
    }
};

}  // namespace engine
