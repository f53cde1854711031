#pragma once

#include "engine/core/Component.h"

// Removes its object a fixed time after it is switched on: one-shot effects are copies of a
// hidden original and would otherwise pile up in the scene.
class EffectLifetime : public engine::Component {
  public:
    float lifetime = 2.0f;

  protected:
    void OnEnable() override { elapsed_ = 0.0f; }
    void Update() override;

  private:
    float elapsed_ = 0.0f;
};
