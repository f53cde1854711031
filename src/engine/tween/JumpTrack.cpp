/*
 * Moves a position along a straight line and adds hop height on y, with Capture supplying the
 * start that Apply and ApplyStart use.
 */
#include "engine/tween/JumpTrack.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With count 2, raw 0.25 gives hops 0.5 and height 1, while raw 0.5 lands between hops at 0.
float HopHeight(float raw, int count) {
    const float hops = raw * static_cast<float>(std::max(count, 1));
    const float f = hops - std::floor(hops);
    return 4.0f * f * (1.0f - f);
}

void JumpTrack::Capture(Object* target) {
    const Transform& t = TransformOf(target);
    start_ = ReadChannel(t, channel_);
    localStart_ = ReadChannel(t, LocalChannelOf(channel_));
}

void JumpTrack::Apply(Object* target, float eased, float raw) {
    Vec3 p = start_ + (shape_.to - start_) * eased;
    p.y += shape_.power * HopHeight(raw, shape_.count);
    // Rounding comes after the hop, so the height snaps too.
    if (shape_.snapping) p = glm::round(p);
    WriteChannel(TransformOf(target), channel_, p);
}

void JumpTrack::ApplyEnd(Object* target) {
    WriteChannel(TransformOf(target), channel_, shape_.to);
}

void JumpTrack::ApplyStart(Object* target) {
    WriteChannel(TransformOf(target), LocalChannelOf(channel_), localStart_);
}

}  // namespace engine
