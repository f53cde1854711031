#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool IsFinite(const Aabb& box) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(box.min[k]) || !std::isfinite(box.max[k])) return false;
    return true;
}

// A collider scaled to nothing (a point) touches nothing; a broken transform neither.
bool CanTouch(const Aabb& box) {
    return IsFinite(box) && box.min != box.max;
}

// A collider counts as gone from the moment it or its object is marked for destruction.
bool Present(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroyRequested();
}

bool Live(const Ref<Collider>& ref, std::uint32_t generation) {
    const Collider* c = ref.get();
    return Present(c) && c->contactGeneration() == generation;
}

}  // namespace

PhysicsWorld::PhysicsWorld(float cellSize) : broadPhase_(cellSize) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider& collider) {
    collider.serial_ = nextSerial_++;
    colliders_.push_back({collider.serial_, Ref<Collider>(collider)});
}

void PhysicsWorld::Unregister(Collider& collider) {
    EndContacts(collider);
    const std::uint64_t serial = collider.serial_;
    std::erase_if(colliders_, [serial](const Registered& r) { return r.serial == serial; });
}

void PhysicsWorld::EndContacts(Collider& collider) {
    const std::uint64_t serial = collider.serial_;
    std::erase_if(contacts_, [serial](const Contact& c) {
        return c.serialA == serial || c.serialB == serial;
    });
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    bodiesByObject_[&body.gameObject()].push_back(Ref<Rigidbody>(body));
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    auto it = bodiesByObject_.find(&body.gameObject());
    if (it == bodiesByObject_.end()) return;
    std::erase_if(it->second, [&body](const Ref<Rigidbody>& r) { return r.get() == &body; });
    if (it->second.empty()) bodiesByObject_.erase(it);
}

Rigidbody* PhysicsWorld::BodyOf(const GameObject& object) const {
    if (bodiesByObject_.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto it = bodiesByObject_.find(o);
        if (it == bodiesByObject_.end()) continue;
        for (const Ref<Rigidbody>& body : it->second)
            if (body && !body->destroyRequested()) return body.get();
    }
    return nullptr;
}

void PhysicsWorld::FixedStep(Scene&, float) {
    GatherBodies();
    FindContacts(found_);
    std::vector<Event> events;
    CompareWithLastStep(found_, events);
    contacts_.swap(found_);
    // Callbacks may end contacts or add colliders; neither touches `events`.
    for (const Event& event : events)
        Deliver(event);
}

void PhysicsWorld::GatherBodies() {
    bodies_.clear();
    boxes_.clear();
    wanted_.clear();
    for (const Registered& r : colliders_) {
        Collider* c = r.collider.get();
        if (!Present(c)) continue;
        const Collider::Placed& placed = c->placed();
        if (!CanTouch(placed.box)) continue;
        const Rigidbody* body = BodyOf(c->gameObject());
        bodies_.push_back({c, r.serial, &placed.shape, &c->gameObject(), body, c->isTrigger});
        boxes_.push_back(placed.box);
        wanted_.push_back(c->isTrigger || body);
    }
}

bool PhysicsWorld::MakesContact(const Body& a, const Body& b, Kind& kind) const {
    if (a.object == b.object) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (a.trigger || b.trigger) {
        kind = Kind::Trigger;
    } else if (a.rigidbody || b.rigidbody) {
        kind = Kind::Collision;
    } else {
        return false;
    }
    return Overlaps(*a.shape, *b.shape);
}

void PhysicsWorld::FindContacts(std::vector<Contact>& out) {
    touching_.clear();
    for (const auto& [i, j] : broadPhase_.FindPairs(boxes_, wanted_)) {
        Kind kind = Kind::Trigger;
        if (MakesContact(bodies_[i], bodies_[j], kind)) touching_.push_back({i, j, kind});
    }
    // Bodies are in registration order, so this is delivery order: by registration, the lower
    // side first (a pair has one kind at a time).
    std::sort(touching_.begin(), touching_.end(),
              [](const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    out.clear();
    for (const Touch& t : touching_) {
        const Body& a = bodies_[t.a];
        const Body& b = bodies_[t.b];
        out.push_back({a.serial, b.serial, t.kind, Ref<Collider>(a.collider),
                       Ref<Collider>(b.collider), a.collider->contactGeneration(),
                       b.collider->contactGeneration()});
    }
}

void PhysicsWorld::CompareWithLastStep(const std::vector<Contact>& now,
                                       std::vector<Event>& events) const {
    auto key = [](const Contact& c) { return std::tie(c.serialA, c.serialB, c.kind); };
    const std::vector<Contact>& before = contacts_;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && key(before[i]) < key(now[j]))) {
            // Delivery drops the exit when a side has gone inactive meanwhile.
            events.push_back({Phase::Exit, before[i++]});
        } else if (i == before.size() || key(now[j]) < key(before[i])) {
            events.push_back({Phase::Enter, now[j++]});
        } else {
            if (now[j].kind == Kind::Trigger) events.push_back({Phase::Stay, now[j]});
            ++i;
            ++j;
        }
    }
}

void PhysicsWorld::Call(ContactListener& listener, Kind kind, Phase phase, Collider& other) {
    if (kind == Kind::Trigger) {
        switch (phase) {
            case Phase::Enter:
                return listener.OnTriggerEnter(other);
            case Phase::Stay:
                return listener.OnTriggerStay(other);
            case Phase::Exit:
                return listener.OnTriggerExit(other);
        }
    } else if (phase == Phase::Enter) {
        listener.OnCollisionEnter(other);
    } else if (phase == Phase::Exit) {
        listener.OnCollisionExit(other);
    }
}

void PhysicsWorld::Deliver(const Event& event) {
    const Contact& c = event.contact;
    auto live = [&c] { return Live(c.a, c.generationA) && Live(c.b, c.generationB); };
    // Only a callback can change what is live, so check again after each one.
    auto notify = [&](Collider& self, Collider& other) {
        // Indexed: a callback may add a component, which is heard from the next event on.
        const auto& listeners = self.listeners_.Of(self.gameObject());
        for (std::size_t i = 0, n = listeners.size(); i < n; ++i) {
            const ListenerList::Entry& e = listeners[i];
            if (!e.listener || !e.component || !e.component->isActiveAndEnabled()) continue;
            Call(*e.listener, c.kind, event.phase, other);
            if (!live()) return false;
        }
        return true;
    };
    if (live() && notify(*c.a, *c.b)) notify(*c.b, *c.a);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius) const {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f)) return out;
    const Shape probe = Sphere{centre, radius};
    const Aabb probeBox = BoundsOf(probe);
    for (const Registered& r : colliders_) {
        Collider* c = r.collider.get();
        if (!Present(c)) continue;
        const Collider::Placed& placed = c->placed();
        if (CanTouch(placed.box) && Overlaps(probeBox, placed.box) && Overlaps(probe, placed.shape))
            out.push_back(c);
    }
    return out;
}

}  // namespace engine
