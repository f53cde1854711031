/*
 * Builds the oriented world box, with half extents kept non-negative for a negative size.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Shape BoxCollider::worldShape() const {
    const Pose pose = worldPose();
    return Obb{pose.center, glm::mat3_cast(pose.rotation), glm::abs(size) * pose.scale * 0.5f};
}

}  // namespace engine
