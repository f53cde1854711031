#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its world radius is `radius` times the largest axis of the lossy scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    Shape worldShape() const override;
};

}  // namespace engine
