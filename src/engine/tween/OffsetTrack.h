#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Vibrato is oscillations per second; every punch or shake has at least one.
int OscillationCount(float duration, int vibrato);

// The local value an offset tween (punch, shake) moves around.
enum class OffsetChannel { LocalPosition, LocalScale, LocalRotation };

// Adds a time-shaped offset to the start value and ends exactly on the start value. Rotation
// offsets are Euler degrees applied in the object's own frame. Offsets follow linear time:
// the curve is the shape, an ease does not bend it.
class OffsetTrack : public TweenTrack {
  public:
    explicit OffsetTrack(OffsetChannel channel) : channel_(channel) {}

    void Capture(Object* target) override;
    void Apply(Object* target, float eased, float raw) override;
    void ApplyEnd(Object* target) override { ApplyStart(target); }
    void ApplyStart(Object* target) override;

  protected:
    // Offset at linear progress raw in [0, 1).
    virtual Vec3 Offset(float raw) const = 0;

  private:
    OffsetChannel channel_;
    Vec3 start_{0.0f};
    Quat startRotation_ = IdentityQuat();
};

}  // namespace engine
