#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"

// A mining hit effect: removes itself once it has played out.
class HitEffectLifetime : public engine::Component {
  public:
    // Seconds of game time from its start.
    float lifetime = 1.0f;

    static void Describe(engine::TypeBuilder<HitEffectLifetime>& type);

  protected:
    void Update() override;

  private:
    float age_ = 0.0f;
};
