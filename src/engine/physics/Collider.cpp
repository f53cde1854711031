/*
 * Ties a collider to its scene's PhysicsWorld over its lifetime and caches its world shape. A
 * placed() call compares the cache with the transform version, the shape fields and the centre,
 * and works the shape out again through the derived class when one differs.
 */
#include "engine/physics/Collider.h"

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
    return PlacedStale(transform().worldVersion()) ? Place() : placed_;
}

const Collider::Placed& Collider::Place() const {
    const Shape shape = worldShape();
    // An object set down where it already was (agents are, every frame) keeps its stamp.
    if (!placedValid_ || !SameBits(shape, placed_.shape)) {
        placed_.shape = shape;
        placed_.box = BoundsOf(shape);
        ++placedStamp_;
    }
    placedValid_ = true;
    // These keys are refreshed even when the shape came out the same; otherwise PlacedStale()
    // would stay true and each later call would rebuild.
    placedVersion_ = transform().worldVersion();
    placedFields_ = shapeFields();
    placedCenter_ = center;
    return placed_;
}

void Collider::Awake() {
    scene().Module<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    // The count moves on whether or not a world exists to end the contacts.
    ++contactGeneration_;
    if (auto* world = scene().GetModule<PhysicsWorld>()) world->EndContacts(*this);
}

void Collider::OnDestroy() {
    if (auto* world = scene().GetModule<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace engine
