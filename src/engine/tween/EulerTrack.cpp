/*
 * Interpolates Euler angles between a captured start and a target; Capture has to run before the
 * other calls have meaningful values to work from.
 */
#include "engine/tween/EulerTrack.h"

#include "engine/tween/TransformChannel.h"

namespace engine {

void EulerTrack::Capture(Object* target) {
    const Transform& t = TransformOf(target);
    start_ = world_ ? t.eulerAngles() : t.localEulerAngles();
    // From 350 to 10 degrees the delta is 20, not -340.
    delta_ =
        Vec3(DeltaAngle(start_.x, to_.x), DeltaAngle(start_.y, to_.y), DeltaAngle(start_.z, to_.z));
    localStart_ = t.localRotation();
}

void EulerTrack::Write(Object* target, const Vec3& degrees) const {
    Transform& t = TransformOf(target);
    if (world_)
        t.SetEulerAngles(degrees);
    else
        t.SetLocalEulerAngles(degrees);
}

void EulerTrack::Apply(Object* target, float eased, float /*raw*/) {
    Write(target, start_ + delta_ * eased);
}

void EulerTrack::ApplyEnd(Object* target) {
    // Writes the target itself: 350 + 20 would end on 370, not 10.
    Write(target, to_);
}

void EulerTrack::ApplyStart(Object* target) {
    TransformOf(target).SetLocalRotation(localStart_);
}

}  // namespace engine
