#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` in the object's local axes, turned with the object and stretched by its
// lossy scale.
class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};

    Shape worldShape() const override;

  private:
    ShapeFields shapeFields() const override { return {size.x, size.y, size.z}; }
};

}  // namespace engine
