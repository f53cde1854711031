#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
class Transform;

// The scene's contact pass. Every fixed step, after the components' FixedUpdate, it takes the
// active and enabled colliders and finds the overlapping pairs that make a contact:
//   - trigger contact: at least one side is a trigger (trigger against trigger counts);
//   - collision contact: both sides solid and at least one has an enabled Rigidbody.
// Colliders on the same object, or under the same Rigidbody, never touch each other, and a
// collider whose whole world shape is one point (scaled to zero), or that makes no contacts
// (Collider::makesContacts), touches nothing.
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
//
// Most colliders never move, so a step does not look for their contacts again: each step checks
// every collider for a change (taking part or not, shape, trigger flag, body, switched off and on
// again), pairs of colliders unchanged since the last step keep what they had, and only pairs
// with a changed side are tested: against the other colliders changed since the index was built,
// one by one, and against the index of all the others. The index is built again, from every
// collider, once a quarter of them have changed. Events of pairs whose objects have no listener
// are passed over while no component comes or goes anywhere in the scene, and so are the stays
// of pairs whose listeners do not want them (ContactListener::WantsStaysFrom) or do not want
// them now (ContactListener::WantsStays, asked at every stay).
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
    // The same, of the colliders whose object is named `objectName` only. Those are kept for the
    // last name asked for until a collider comes or goes or an object is renamed, so a query
    // asked again and again looks at them alone.
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                         std::string_view objectName) const;

    // The nearest active and enabled Rigidbody on the object or an ancestor; none when absent.
    Rigidbody* BodyOf(const GameObject& object) const;

    // Colliders registered (woken and not destroyed), active or not.
    std::size_t colliderCount() const { return order_.size(); }
    // Contacts open since the last step.
    std::size_t contactCount() const { return contacts_.size() + quiet_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    enum class Kind : std::uint8_t { Trigger, Collision };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };

    // A registered collider in its slot (slots are reused), as the last check saw it.
    struct Record {
        std::uint64_t serial = 0;  // registration index; 0: a free slot
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        const Transform* transform = nullptr;
        const Rigidbody* body = nullptr;
        std::uint32_t placedStamp = 0;
        std::uint32_t generation = 0;
        bool trigger = false;
        bool queryOnly = false;  // makes no contacts: passed over by the check
        bool takesPart = false;
        bool canTouch = false;  // of the shape with placedStamp
        // Its object has a ContactListener, as of heardVersion_ (true when not known).
        bool heard = true;
        // Changed since the index was built, or not in it: the index does not answer for it.
        bool changed = false;
        // Changed since the last step: its pairs are tested again.
        bool changedNow = false;
        // The collider's own, unchanged from the check until the contacts are found.
        const Shape* shape = nullptr;
        Aabb box;
        bool wanted() const { return trigger || body; }
    };
    // A collider counts as gone from the moment it or its object is marked for destruction.
    // As isActiveAndEnabled(), without the call: this runs over every collider every step.
    static bool Present(const Record& r);
    // The record's collider touches the probe, its shape placed anew if it has moved.
    static bool Touches(const Record& r, const Shape& probe, const Aabb& probeBox);
    // What of the index lies within `box` (a mover's box grown by kNearMargin), as of the
    // index's build `build`: while the mover's box stays inside, that is all of the index it can
    // meet.
    struct Near {
        Aabb box;
        std::uint64_t build = 0;
        std::vector<std::uint32_t> slots;
    };
    struct Contact {
        std::uint64_t serialA;  // the lower registration index
        std::uint64_t serialB;
        std::uint32_t slotA;
        std::uint32_t slotB;
        std::uint32_t generationA;
        std::uint32_t generationB;
        Kind kind;
        // A listener on either side wants its stays, as of heardVersion_.
        bool staysWanted = true;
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

    bool BodiesChanged();
    void Check(const Scene& scene);
    void MarkChanged(std::uint32_t slot);
    void MarkChangedNow(std::uint32_t slot);
    void Rebuild(std::vector<Contact>& out);
    void Update(std::vector<Contact>& out, std::vector<Event>& events);
    void Test(std::uint32_t slotA, std::uint32_t slotB);
    bool MakesContact(const Record& a, const Record& b, Kind& kind) const;
    // Delivery order: by registration, the lower side first (a pair has one kind at a time).
    static bool Before(const Contact& x, const Contact& y) {
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        if (x.serialB != y.serialB) return x.serialB < y.serialB;
        return x.kind < y.kind;
    }
    void CompareWithLastStep(std::vector<Contact>& now, std::vector<Event>& events);
    bool StaysWanted(const Contact& c);
    // A stay that no listener wants, so long as no component has come or gone since FindHeard.
    bool Unwanted(const Scene& scene, const Event& e) const;
    // A stay that no listener on either side wants now (ContactListener::WantsStays).
    bool UnwantedNow(const Event& e);
    // Back from quiet_ into contacts_: all of them, or those with a side changed.
    void Wake(bool all);
    // Into quiet_: the contacts whose sides are unchanged and unheard.
    void Quieten();
    // A listener came during delivery: the quiet contacts' stays after event `delivered` join
    // the events, and the quiet contacts are woken.
    void HearQuietFrom(std::size_t delivered);
    bool Live(std::uint32_t slot, std::uint64_t serial, std::uint32_t generation) const;
    void FindHeard(Scene& scene);
    bool Unheard(const Scene& scene, const Contact& c) const;
    void Deliver(const Event& event);
    static void Call(ContactListener& listener, Kind kind, Phase phase, Collider& other);

    std::uint64_t nextSerial_ = 1;
    std::vector<Record> records_;
    std::vector<Near> near_;  // by slot, as records_
    std::vector<std::uint32_t> freeSlots_;
    // Slots in registration order; those that make contacts, in slot order.
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> contactSlots_;
    std::vector<Contact> contacts_;
    // Contacts of two colliders that nobody listens to and that have not changed since the index
    // was built: a step can bring them no event anyone hears, so they wait here, out of every
    // step's merge, until a side changes or a component comes or goes anywhere. Sorted as
    // contacts_; together the two hold every contact.
    std::vector<Contact> quiet_;
    bool quietStale_ = false;  // a side of a quiet contact may have changed
    std::vector<Contact> woken_;
    std::vector<Contact> merged_;
    // The scene's components version the records' `heard` were found at.
    std::uint64_t heardVersion_ = ~std::uint64_t(0);
    // Enabled bodies by object, in the order they were enabled; counts of the changes to it.
    std::unordered_map<const GameObject*, std::vector<Ref<Rigidbody>>> bodiesByObject_;
    std::uint64_t bodiesEpoch_ = 0;
    std::uint64_t bodiesEpochSeen_ = ~std::uint64_t(0);
    std::size_t bodiesLeavingSeen_ = 0;
    std::uint64_t hierarchySeen_ = ~std::uint64_t(0);
    // The colliders taking part when the index was built, by slot; those changed since, and
    // since the last step.
    GridBroadPhase index_;
    std::vector<std::uint32_t> indexSlots_;
    std::uint64_t indexBuild_ = 0;
    static constexpr float kNearMargin = 1.0f;
    std::vector<std::uint32_t> changed_;
    std::vector<std::uint32_t> changedNow_;
    // Past this many tests of the colliders changed since the last step against those changed
    // since the index was built, building the index again costs less.
    static constexpr std::size_t kMostChangedPairs = 4096;
    // Scratch, kept to avoid reallocating every step.
    std::vector<std::uint32_t> movers_;
    std::vector<std::uint32_t> outside_;
    struct Swept {
        float minX;
        std::uint32_t slot;
        bool mover;
    };
    std::vector<Swept> sweep_;
    std::vector<Aabb> boxes_;
    std::vector<std::uint8_t> wanted_;
    std::vector<Contact> touching_;
    std::vector<Contact> found_;
    std::vector<Event> events_;

    const Scene* scene_ = nullptr;     // the colliders'
    std::uint64_t registrations_ = 0;  // moves on every Register and Unregister
    struct Named {
        std::string name;
        std::uint64_t registrations = ~std::uint64_t(0);
        std::uint64_t names = ~std::uint64_t(0);
        std::vector<std::uint32_t> slots;  // in registration order
    };
    mutable Named named_;
};

}  // namespace engine
