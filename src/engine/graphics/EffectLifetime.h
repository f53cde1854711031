#pragma once

#include "engine/core/Component.h"

namespace engine {

// Removes its object a fixed time of game time after it is switched on: one-shot effects are
// copies of a template or of a hidden original and would otherwise pile up in the scene.
class EffectLifetime : public Component {
  public:
    float lifetime = 1.0f;  // seconds

  protected:
    void OnEnable() override { elapsed_ = 0.0f; }
    void Update() override;

  private:
    float elapsed_ = 0.0f;
};

}  // namespace engine
