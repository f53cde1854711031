#pragma once

#include "engine/tween/TransformChannel.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Straight from the start value to `to`: move, local move, scale.
class VectorTrack final : public TweenTrack {
  public:
    VectorTrack(TransformChannel channel, const Vec3& to) : channel_(channel), to_(to) {}

    void Capture(Object* target) override;
    void Apply(Object* target, float eased, float raw) override;
    void ApplyEnd(Object* target) override;
    void ApplyStart(Object* target) override;

  private:
    TransformChannel channel_;
    Vec3 to_;
    Vec3 start_{0.0f};
    Vec3 localStart_{0.0f};
};

}  // namespace engine
