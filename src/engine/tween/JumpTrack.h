#pragma once

#include "engine/tween/TransformChannel.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Height of the hops at linear progress raw, as a fraction of the jump power: `count` parabolic
// arcs, each 0 at its ends and 1 at its middle.
float HopHeight(float raw, int count);

// Along the eased straight line from the start to `to`, plus `count` hops of height `power` on
// the up axis (timed linearly, so an ease shapes the travel and not the arcs). Snapping rounds
// the position to whole units on the way; the landing is exactly `to`.
class JumpTrack final : public TweenTrack {
  public:
    struct Shape {
        Vec3 to{0.0f};
        float power = 0.0f;
        int count = 1;
        bool snapping = false;
    };

    JumpTrack(TransformChannel channel, const Shape& shape) : channel_(channel), shape_(shape) {}

    void Capture(Object* target) override;
    void Apply(Object* target, float eased, float raw) override;
    void ApplyEnd(Object* target) override;
    void ApplyStart(Object* target) override;

  private:
    TransformChannel channel_;
    Shape shape_;
    Vec3 start_{0.0f};
    Vec3 localStart_{0.0f};
};

}  // namespace engine
