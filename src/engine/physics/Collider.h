#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ListenerList.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;

// Base of the collision volumes. A collider joins the scene's PhysicsWorld when it wakes (so the
// module must be added before colliders are created) and leaves it when destroyed; the wake
// order is its registration order. Its world shape follows the object's transform: position,
// rotation and lossy scale, with `center` as an offset in the object's local space.
//
// A collider that does not make contacts (`makesContacts` false, read when it wakes: set it in
// content or before its object wakes) is found by the sphere query only and costs the contact
// pass nothing: a marker on the ground that no trigger or body needs to meet.
class Collider : public Component {
  public:
    bool isTrigger = false;
    bool makesContacts = true;
    Vec3 center{0.0f};

    virtual Shape worldShape() const = 0;
    Aabb bounds() const { return BoundsOf(worldShape()); }
    // The world shape with its bounds, worked out again only once the transform (or an
    // ancestor) or a field of the shape has changed: most colliders never move.
    struct Placed {
        Shape shape;
        Aabb box;
    };
    const Placed& placed() const;
    // The nearest active and enabled Rigidbody on this object or an ancestor; none when absent.
    Rigidbody* attachedRigidbody() const;
    // Changes every time the collider stops being active and enabled; a contact remembers it, so
    // switching a collider off and on again between two steps still ends its contacts.
    std::uint32_t contactGeneration() const { return contactGeneration_; }

  protected:
    struct Pose {
        Vec3 center;    // world position of `center`
        Quat rotation;  // world rotation
        Vec3 scale;     // absolute lossy scale
    };
    Pose worldPose() const;
    // Every field besides the transform that the world shape is made from.
    using ShapeFields = std::array<float, 3>;
    virtual ShapeFields shapeFields() const = 0;

  private:
    friend class PhysicsWorld;

    // Whether placed() has to work the shape out again, given the transform's world version:
    // the contact pass asks this of every collider on every step, so it stays inline.
    bool PlacedStale(std::uint32_t version) const {
        if (!placedValid_ || placedVersion_ != version) return true;
        const ShapeFields fields = shapeFields();
        // Compared bit for bit, so that a changed sign of zero is a change too.
        return !SameBits(fields, placedFields_) || !SameBits(center, placedCenter_);
    }
    const Placed& Place() const;

    void Awake() final;
    void OnDisable() final;
    void OnDestroy() final;

    // What the contact pass reads of every collider on every step comes first, together.
    std::uint64_t serial_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t contactGeneration_ = 0;
    mutable bool placedValid_ = false;
    mutable std::uint32_t placedVersion_ = 0;
    mutable ShapeFields placedFields_{};
    mutable Vec3 placedCenter_{0.0f};
    // Moves on each time the world shape comes out different.
    mutable std::uint32_t placedStamp_ = 0;
    mutable Placed placed_{};
    ListenerList listeners_;
};

}  // namespace engine
