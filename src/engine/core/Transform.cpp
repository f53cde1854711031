/*
 * Works out the world pose from the local one and the parent chain, and caches it. Each getter
 * recomputes only its own stale part, asking the parent, which may do the same in turn; the
 * setters turn a world value into a local one and go through Store, which invalidates on a change.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

// A clean value here needed a clean one in the parent, so all stale at one level means all stale
// below; that is what lets the walk stop early.
void Transform::Invalidate() {
    // Already all stale: so is everything below.
    if (stale_ == kAll) return;
    stale_ = kAll;
    ++worldVersion_;
    for (GameObject* child : owner_.children())
        child->transform().Invalidate();
}

Mat4 Transform::localToWorld() const {
    if (stale_ & kMatrix) {
        const Transform* parent = parentTransform();
        world_ = parent ? parent->localToWorld() * localMatrix() : localMatrix();
        stale_ &= ~kMatrix;
    }
    return world_;
}

Vec3 Transform::position() const {
    if (stale_ & kPosition) {
        const Transform* parent = parentTransform();
        worldPosition_ = parent ? parent->TransformPoint(localPosition_) : localPosition_;
        stale_ &= ~kPosition;
    }
    return worldPosition_;
}

Quat Transform::rotation() const {
    if (stale_ & kRotation) {
        const Transform* parent = parentTransform();
        worldRotation_ =
            parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
        stale_ &= ~kRotation;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (stale_ & kScale) {
        const Transform* parent = parentTransform();
        // Multiplied axis by axis, so rotations between parent and child are ignored.
        worldScale_ = parent ? parent->lossyScale() * localScale_ : localScale_;
        stale_ &= ~kScale;
    }
    return worldScale_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* parent = parentTransform();
    // Needs a parent matrix that can be inverted, so no zero scale up the chain.
    Store(localPosition_, parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    const Transform* parent = parentTransform();
    Store(localRotation_, parent ? glm::normalize(glm::inverse(parent->rotation()) * world)
                                 : glm::normalize(world));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

}  // namespace engine
