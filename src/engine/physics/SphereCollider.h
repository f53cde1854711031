#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its world radius is `radius` times the largest axis of the lossy scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    Shape worldShape() const override;

  private:
    ShapeFields shapeFields() const override { return {radius, 0.0f, 0.0f}; }
};

}  // namespace engine
