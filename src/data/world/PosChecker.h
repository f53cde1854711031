#pragma once

#include <cstdint>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"

// Publishes one lit circle (position and radius) to the world shader, in slot number + 1.
class PosChecker : public engine::Component {
  public:
    std::int32_t number = 0;

    static void Describe(engine::TypeBuilder<PosChecker>& type);

  private:
    float m_radius = 0.0f;
};
