#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// The help bubble that wobbles over a waiting helper. Its settings only: the wobble routine
// and its stop operation belong to the feedback code.
class ShakeRotater : public engine::Component {
  public:
    const engine::Ref<engine::GameObject>& helpText() const { return helpText_; }
    const engine::Ref<engine::GameObject>& canvas() const { return canvas_; }
    // Rotation shake strength per axis, in degrees.
    const engine::Vec3& shakeVec() const { return shakeVec_; }

    static void Describe(engine::TypeBuilder<ShakeRotater>& type);

  private:
    engine::Ref<engine::GameObject> helpText_;
    engine::Ref<engine::GameObject> canvas_;
    engine::Vec3 shakeVec_{0.0f, 0.0f, 0.5f};
};
