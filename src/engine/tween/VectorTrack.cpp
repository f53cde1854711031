/*
 * Moves one transform channel linearly from its captured start to a fixed end, but rewinds through
 * that channel's local counterpart.
 */
#include "engine/tween/VectorTrack.h"

namespace engine {

void VectorTrack::Capture(Object* target) {
    const Transform& t = TransformOf(target);
    start_ = ReadChannel(t, channel_);
    // Read together with start_, so both describe the same pose.
    localStart_ = ReadChannel(t, LocalChannelOf(channel_));
}

void VectorTrack::Apply(Object* target, float eased, float /*raw*/) {
    WriteChannel(TransformOf(target), channel_, start_ + (to_ - start_) * eased);
}

void VectorTrack::ApplyEnd(Object* target) {
    WriteChannel(TransformOf(target), channel_, to_);
}

void VectorTrack::ApplyStart(Object* target) {
    WriteChannel(TransformOf(target), LocalChannelOf(channel_), localStart_);
}

}  // namespace engine
