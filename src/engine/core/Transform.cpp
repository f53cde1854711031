#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    const Transform* parent = parentTransform();
    return parent ? parent->localToWorld() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    const Transform* parent = parentTransform();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* parent = parentTransform();
    return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* parent = parentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* parent = parentTransform();
    localRotation_ =
        parent ? glm::normalize(glm::inverse(parent->rotation()) * world) : glm::normalize(world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

}  // namespace engine
