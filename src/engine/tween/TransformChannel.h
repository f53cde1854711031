#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// The transform value a vector tween drives.
enum class TransformChannel { Position, LocalPosition, LocalScale };

Vec3 ReadChannel(const Transform& transform, TransformChannel channel);
void WriteChannel(Transform& transform, TransformChannel channel, const Vec3& value);

// The local channel behind a channel. Rewinds write local values: a world position set back
// through the parent would not come out bit for bit.
inline TransformChannel LocalChannelOf(TransformChannel channel) {
    return channel == TransformChannel::Position ? TransformChannel::LocalPosition : channel;
}

// Transform tracks are only ever built for game object targets.
inline Transform& TransformOf(Object* target) {
    return static_cast<GameObject*>(target)->transform();
}

}  // namespace engine
