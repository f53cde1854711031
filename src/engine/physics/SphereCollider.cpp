/*
 * Builds the world sphere from the pose: radius 0.5 under scale (1, 3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

Shape SphereCollider::worldShape() const {
    const Pose pose = worldPose();
    const float scale = glm::max(pose.scale.x, glm::max(pose.scale.y, pose.scale.z));
    return Sphere{pose.center, radius * scale};
}

}  // namespace engine
