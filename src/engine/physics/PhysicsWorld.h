#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/physics/GridBroadPhase.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class ContactListener;
class GameObject;
class Rigidbody;

// The scene's contact pass. Every fixed step, after the components' FixedUpdate, it takes the
// active and enabled colliders and finds the overlapping pairs that make a contact:
//   - trigger contact: at least one side is a trigger (trigger against trigger counts);
//   - collision contact: both sides solid and at least one has an enabled Rigidbody.
// Colliders on the same object, or under the same Rigidbody, never touch each other, and a
// collider whose whole world shape is one point (scaled to zero) touches nothing.
//
// Each contact gives enter once, trigger stay on every later step while it lasts (not on the
// step of the enter), and exit on the step the pair stops overlapping. A collider that is
// destroyed, disabled or whose object goes inactive ends its contacts without an exit on either
// side; overlapping again later gives a new enter.
//
// Delivery, per step: pairs in order of (lower registration index, higher registration index),
// each pair's event first to the lower side's object, then to the other; on each object to
// every active and enabled component that is a ContactListener, in component order. Callbacks
// may destroy objects or switch colliders off: a pair whose side is no longer active is skipped
// from then on.
class PhysicsWorld final : public SceneModule {
  public:
    static constexpr float kDefaultCellSize = 4.0f;

    explicit PhysicsWorld(float cellSize = kDefaultCellSize);
    ~PhysicsWorld() override;

    void FixedStep(Scene& scene, float fixedDeltaTime) override;

    // Active and enabled colliders, triggers included, that overlap the sphere (touching
    // counts), in registration order. Read from the transforms as they are now, so it tests
    // every registered collider. The pointers are for the caller's current frame only.
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius) const;

    // The nearest active and enabled Rigidbody on the object or an ancestor; none when absent.
    Rigidbody* BodyOf(const GameObject& object) const;

    // Colliders registered (woken and not destroyed), active or not.
    std::size_t colliderCount() const { return colliders_.size(); }
    // Contacts open since the last step.
    std::size_t contactCount() const { return contacts_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    enum class Kind : std::uint8_t { Trigger, Collision };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };

    struct Registered {
        std::uint64_t serial;
        Ref<Collider> collider;
    };
    // One active collider as this step sees it.
    struct Body {
        Collider* collider;
        std::uint64_t serial;
        const Shape* shape;  // the collider's own, unchanged until the contacts are found
        const GameObject* object;
        const Rigidbody* rigidbody;
        bool trigger;
    };
    struct Touch {
        std::uint32_t a;  // indices into bodies_, a < b
        std::uint32_t b;
        Kind kind;
    };
    struct Contact {
        std::uint64_t serialA;  // the lower registration index
        std::uint64_t serialB;
        Kind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint32_t generationA;
        std::uint32_t generationB;
    };
    struct Event {
        Phase phase;
        Contact contact;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void EndContacts(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    void GatherBodies();
    void FindContacts(std::vector<Contact>& out);
    bool MakesContact(const Body& a, const Body& b, Kind& kind) const;
    void CompareWithLastStep(const std::vector<Contact>& now, std::vector<Event>& events) const;
    void Deliver(const Event& event);
    static void Call(ContactListener& listener, Kind kind, Phase phase, Collider& other);

    GridBroadPhase broadPhase_;
    std::uint64_t nextSerial_ = 1;
    std::vector<Registered> colliders_;
    std::vector<Contact> contacts_;
    // Enabled bodies by object, in the order they were enabled.
    std::unordered_map<const GameObject*, std::vector<Ref<Rigidbody>>> bodiesByObject_;
    // Scratch, kept to avoid reallocating every step.
    std::vector<Body> bodies_;
    std::vector<Aabb> boxes_;
    std::vector<std::uint8_t> wanted_;
    std::vector<Touch> touching_;
    std::vector<Contact> found_;
};

}  // namespace engine
