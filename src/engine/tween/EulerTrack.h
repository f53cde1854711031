#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Rotates to Euler angles (degrees), each angle over its smallest signed difference from the
// start, in world or local space.
class EulerTrack final : public TweenTrack {
  public:
    EulerTrack(bool world, const Vec3& degrees) : world_(world), to_(degrees) {}

    void Capture(Object* target) override;
    void Apply(Object* target, float eased, float raw) override;
    void ApplyEnd(Object* target) override;
    void ApplyStart(Object* target) override;

  private:
    void Write(Object* target, const Vec3& degrees) const;

    bool world_;
    Vec3 to_;
    Vec3 start_{0.0f};
    Vec3 delta_{0.0f};
    Quat localStart_ = IdentityQuat();
};

}  // namespace engine
