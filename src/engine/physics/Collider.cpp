#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    const auto* world = scene().GetModule<PhysicsWorld>();
    return world ? world->BodyOf(gameObject()) : nullptr;
}

Collider::Pose Collider::worldPose() const {
    const Transform& t = transform();
    // Most colliders sit at their object's origin, which needs no matrix.
    const Vec3 origin = center == Vec3(0.0f) ? t.position() : t.TransformPoint(center);
    return {origin, t.rotation(), glm::abs(t.lossyScale())};
}

const Collider::Placed& Collider::placed() const {
    const ShapeFields fields = shapeFields();
    const std::uint32_t version = transform().worldVersion();
    // Compared bit for bit, so that a changed sign of zero is a change too.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!placedValid_ || placedVersion_ != version || !same(fields, placedFields_) ||
        !same(center, placedCenter_)) {
        const Shape shape = worldShape();
        // An object set down where it already was (agents are, every frame) keeps its stamp.
        if (!placedValid_ || !SameBits(shape, placed_.shape)) {
            placed_.shape = shape;
            placed_.box = BoundsOf(shape);
            ++placedStamp_;
        }
        placedValid_ = true;
        placedVersion_ = version;
        placedFields_ = fields;
        placedCenter_ = center;
    }
    return placed_;
}

void Collider::Awake() {
    scene().Module<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    ++contactGeneration_;
    if (auto* world = scene().GetModule<PhysicsWorld>()) world->EndContacts(*this);
}

void Collider::OnDestroy() {
    if (auto* world = scene().GetModule<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace engine
