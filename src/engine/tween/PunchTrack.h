#pragma once

#include "engine/tween/OffsetTrack.h"

namespace engine {

// Fraction of the punch at linear progress raw: `swings` half-waves under a linearly falling
// envelope, 0 at both ends. Elasticity in [0, 1] scales the swings back past the start
// (0: out and back only, 1: as far back as out).
float PunchCurve(float raw, int swings, float elasticity);

// Kicks the value by `punch` and springs back to exactly where it started.
class PunchTrack final : public OffsetTrack {
  public:
    PunchTrack(OffsetChannel channel, const Vec3& punch, int swings, float elasticity)
        : OffsetTrack(channel), punch_(punch), swings_(swings), elasticity_(elasticity) {}

  protected:
    Vec3 Offset(float raw) const override { return punch_ * PunchCurve(raw, swings_, elasticity_); }

  private:
    Vec3 punch_;
    int swings_;
    float elasticity_;
};

}  // namespace engine
