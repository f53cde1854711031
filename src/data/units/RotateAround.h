#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Spins its object slowly about an axis of its own, so a tool on the ground catches the eye.
class RotateAround : public engine::Component {
  public:
    // Degrees per second.
    float turnSpeed = 7.0f;
    // In the object's own frame; only its direction counts.
    engine::Vec3 upPoint{0.0f, 45.0f, 0.0f};

    static void Describe(engine::TypeBuilder<RotateAround>& type);

  protected:
    void Update() override;
};
