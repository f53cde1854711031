/*
 * Turns radius, height and axis into a world capsule, given as two segment ends and a radius.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

Shape CapsuleCollider::worldShape() const {
    const int axis = (direction == 0 || direction == 2) ? direction : 1;
    const Pose pose = worldPose();
    const float along = pose.scale[axis];
    const float across = glm::max(pose.scale[(axis + 1) % 3], pose.scale[(axis + 2) % 3]);
    const float worldRadius = radius * across;
    // Unscaled, radius 0.5 and height 2 give 1 - 0.5 = 0.5; the clamp makes both ends meet for
    // short heights.
    const float halfSegment = glm::max(height * along * 0.5f - worldRadius, 0.0f);
    Vec3 unit(0.0f);
    unit[axis] = 1.0f;
    const Vec3 offset = Rotate(pose.rotation, unit) * halfSegment;
    return Capsule{pose.center - offset, pose.center + offset, worldRadius};
}

}  // namespace engine
