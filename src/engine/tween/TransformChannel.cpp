/*
 * Maps a channel to the matching Transform getter or setter, so that one track class can serve
 * several values. A new enumerator needs a case in both switches: without it a read gives zero and
 * a write does nothing.
 */
#include "engine/tween/TransformChannel.h"

namespace engine {

Vec3 ReadChannel(const Transform& transform, TransformChannel channel) {
    switch (channel) {
        case TransformChannel::Position:
            return transform.position();
        case TransformChannel::LocalPosition:
            return transform.localPosition();
        case TransformChannel::LocalScale:
            return transform.localScale();
    }
    return Vec3(0.0f);
}

void WriteChannel(Transform& transform, TransformChannel channel, const Vec3& value) {
    switch (channel) {
        case TransformChannel::Position:
            transform.SetPosition(value);
            return;
        case TransformChannel::LocalPosition:
            transform.SetLocalPosition(value);
            return;
        case TransformChannel::LocalScale:
            transform.SetLocalScale(value);
            return;
    }
}

}  // namespace engine
