/*
 * Moves a local value around its captured start by whatever Offset returns for the current linear
 * progress. Capture, Apply and ApplyStart switch on the same channel, so each uses the start
 * member that Capture filled.
 */
#include "engine/tween/OffsetTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TransformChannel.h"

namespace engine {

int OscillationCount(float duration, int vibrato) {
    // Halves round away from zero: 10 per second over 0.25 seconds gives 2.5, hence 3. A zero
    // product still gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

void OffsetTrack::Capture(Object* target) {
    const Transform& t = TransformOf(target);
    switch (channel_) {
        case OffsetChannel::LocalPosition:
            start_ = t.localPosition();
            return;
        case OffsetChannel::LocalScale:
            start_ = t.localScale();
            return;
        case OffsetChannel::LocalRotation:
            startRotation_ = t.localRotation();
            return;
    }
}

void OffsetTrack::Apply(Object* target, float /*eased*/, float raw) {
    Transform& t = TransformOf(target);
    const Vec3 offset = Offset(raw);
    switch (channel_) {
        case OffsetChannel::LocalPosition:
            // Added to the captured start and not to the current value, so offsets do not pile up
            // from frame to frame.
            t.SetLocalPosition(start_ + offset);
            return;
        case OffsetChannel::LocalScale:
            t.SetLocalScale(start_ + offset);
            return;
        case OffsetChannel::LocalRotation:
            // The offset stands on the right of the product, which turns it about the object's own
            // axes.
            t.SetLocalRotation(startRotation_ * EulerToQuat(offset));
            return;
    }
}

void OffsetTrack::ApplyStart(Object* target) {
    Transform& t = TransformOf(target);
    switch (channel_) {
        case OffsetChannel::LocalPosition:
            t.SetLocalPosition(start_);
            return;
        case OffsetChannel::LocalScale:
            t.SetLocalScale(start_);
            return;
        case OffsetChannel::LocalRotation:
            t.SetLocalRotation(startRotation_);
            return;
    }
}

}  // namespace engine
