/*
 * Finds which colliders touch in each fixed step, turns the differences from the previous step
 * into enter, stay and exit events, and answers sphere queries. Each registered collider has a
 * slot in records_. FixedStep drives the rest: Check refreshes the records and marks changed
 * slots, then either Rebuild indexes everything anew or Update retests the changed slots, and
 * Deliver calls the listeners. Contacts live in two lists in the same delivery order, contacts_
 * and quiet_, the second for pairs that have not changed and have no listener; Wake and Quieten
 * move pairs between them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Boxes that take part in contacts are finite, which Update relies on: a NaN in box.min.x would
// break the ordering its sort needs.
bool IsFinite(const Aabb& box) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(box.min[k]) || !std::isfinite(box.max[k])) return false;
    return true;
}

// A collider scaled to nothing (a point) touches nothing; a broken transform neither.
bool CanTouch(const Aabb& box) {
    return IsFinite(box) && box.min != box.max;
}

bool Inside(const Aabb& box, const Aabb& bounds) {
    return glm::all(glm::greaterThanEqual(box.min, bounds.min)) &&
           glm::all(glm::lessThanEqual(box.max, bounds.max));
}

}  // namespace

// A free slot has a null collider and fails first, so r.object is read only for a registered
// collider.
inline bool PhysicsWorld::Present(const Record& r) {
    const Collider* c = r.collider;
    return c && c->enabled() && !c->destroyRequested() && r.object->activeInHierarchy() &&
           !r.object->destroyRequested();
}

PhysicsWorld::PhysicsWorld(float cellSize) : index_(cellSize) {}

PhysicsWorld::~PhysicsWorld() = default;

// The changed flag means changed since the index was last built, and keeps a slot from being
// listed twice. Quiet contacts may involve the slot, so quietStale_ asks the next FixedStep to
// look for them. A slot already marked needs no second notice, because Quieten leaves its contacts
// out.
void PhysicsWorld::MarkChanged(std::uint32_t slot) {
    Record& r = records_[slot];
    if (r.changed) return;
    r.changed = true;
    changed_.push_back(slot);
    if (!quiet_.empty()) quietStale_ = true;
}

// The changedNow flag means changed since the last step. It implies changed, since MarkChanged
// runs first, and Update can therefore split changed_ by it.
void PhysicsWorld::MarkChangedNow(std::uint32_t slot) {
    MarkChanged(slot);
    Record& r = records_[slot];
    if (r.changedNow) return;
    r.changedNow = true;
    changedNow_.push_back(slot);
}

// Takes a free slot or appends one, keeping near_ as long as records_. The serial grows with each
// registration and is not tied to the slot, so contacts and events, which hold both, can tell when
// a slot has passed to another collider.
void PhysicsWorld::Register(Collider& collider) {
    scene_ = &collider.scene();
    ++registrations_;
    collider.serial_ = nextSerial_++;
    std::uint32_t slot = static_cast<std::uint32_t>(records_.size());
    // A reused slot may be listed as changed already.
    bool listed = false;
    bool listedNow = false;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        listed = records_[slot].changed;
        listedNow = records_[slot].changedNow;
    } else {
        records_.emplace_back();
        near_.emplace_back();
    }
    Record& r = records_[slot];
    r = Record{};
    near_[slot].build = 0;
    r.serial = collider.serial_;
    r.collider = &collider;
    r.object = &collider.gameObject();
    r.transform = &collider.transform();
    r.queryOnly = !collider.makesContacts;
    // Carrying the flags over the reset keeps MarkChangedNow from listing the slot a second time.
    r.changed = listed;
    r.changedNow = listedNow;
    collider.slot_ = slot;
    order_.push_back(slot);
    // contactSlots_ is sorted by slot, so Unregister can find the entry by binary search; order_
    // keeps registration order, in which the queries return their results.
    if (!r.queryOnly)
        contactSlots_.insert(std::lower_bound(contactSlots_.begin(), contactSlots_.end(), slot),
                             slot);
    MarkChangedNow(slot);
}

// Drops the collider's contacts without exit events and frees its slot. The slot is marked before
// the record is wiped, and the flags are set again afterwards, so that flags and lists still
// agree.
void PhysicsWorld::Unregister(Collider& collider) {
    ++registrations_;
    EndContacts(collider);
    const std::uint32_t slot = collider.slot_;
    std::erase(order_, slot);
    if (!records_[slot].queryOnly) {
        const auto at = std::lower_bound(contactSlots_.begin(), contactSlots_.end(), slot);
        if (at != contactSlots_.end() && *at == slot) contactSlots_.erase(at);
    }
    // Whatever the index still holds for the slot is passed over from now on.
    MarkChangedNow(slot);
    records_[slot] = Record{};
    records_[slot].changed = true;
    records_[slot].changedNow = true;
    freeSlots_.push_back(slot);
}

void PhysicsWorld::EndContacts(Collider& collider) {
    const std::uint64_t serial = collider.serial_;
    auto of = [serial](const Contact& c) { return c.serialA == serial || c.serialB == serial; };
    std::erase_if(contacts_, of);
    std::erase_if(quiet_, of);
}

// Moves quiet contacts back to contacts_, either all of them or those with a changed side. Both
// lists are in Before order, so a merge keeps contacts_ sorted, which the comparison with the last
// step depends on.
void PhysicsWorld::Wake(bool all) {
    quietStale_ = false;
    if (quiet_.empty()) return;
    woken_.clear();
    if (all) {
        woken_.swap(quiet_);
    } else {
        std::erase_if(quiet_, [this](const Contact& c) {
            if (!records_[c.slotA].changed && !records_[c.slotB].changed) return false;
            woken_.push_back(c);
            return true;
        });
        if (woken_.empty()) return;
    }
    merged_.clear();
    merged_.reserve(contacts_.size() + woken_.size());
    std::merge(contacts_.begin(), contacts_.end(), woken_.begin(), woken_.end(),
               std::back_inserter(merged_), Before);
    contacts_.swap(merged_);
}

// Sets aside contacts that need no new test and have no listener, so that later steps need not
// walk through them. A later change to a side goes through MarkChanged, and a new listener changes
// the components version; either makes FixedStep wake the contacts concerned before it compares
// steps.
void PhysicsWorld::Quieten() {
    auto quiet = [this](const Contact& c) {
        const Record& a = records_[c.slotA];
        const Record& b = records_[c.slotB];
        return !a.changed && !b.changed && !a.heard && !b.heard;
    };
    if (std::none_of(contacts_.begin(), contacts_.end(), quiet)) return;
    woken_.clear();
    std::erase_if(contacts_, [&](const Contact& c) {
        if (!quiet(c)) return false;
        woken_.push_back(c);
        return true;
    });
    merged_.clear();
    merged_.reserve(quiet_.size() + woken_.size());
    std::merge(quiet_.begin(), quiet_.end(), woken_.begin(), woken_.end(),
               std::back_inserter(merged_), Before);
    quiet_.swap(merged_);
}

// Called when a callback has added or removed a component, so that quiet contacts may have a
// listener after all. With the event for serials (3, 5) just delivered, a quiet trigger (4, 6)
// still gets a stay in this step, while (2, 9) has had its turn and waits for the next.
void PhysicsWorld::HearQuietFrom(std::size_t delivered) {
    // Their stays after the event just delivered are due now, in their places.
    const Contact& last = events_[delivered].contact;
    merged_.clear();
    for (const Contact& c : quiet_)
        if (c.kind == Kind::Trigger && Before(last, c)) merged_.push_back(c);
    if (!merged_.empty()) {
        std::vector<Event> rest(events_.begin() + static_cast<std::ptrdiff_t>(delivered) + 1,
                                events_.end());
        events_.resize(delivered + 1);
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < rest.size() || j < merged_.size()) {
            if (j == merged_.size() || (i < rest.size() && Before(rest[i].contact, merged_[j])))
                events_.push_back(rest[i++]);
            else
                events_.push_back({Phase::Stay, merged_[j++]});
        }
    }
    // This comes last because Wake reuses merged_, which held the stays until here.
    Wake(true);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    bodiesByObject_[&body.gameObject()].push_back(Ref<Rigidbody>(body));
    ++bodiesEpoch_;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    auto it = bodiesByObject_.find(&body.gameObject());
    if (it == bodiesByObject_.end()) return;
    std::erase_if(it->second, [&body](const Ref<Rigidbody>& r) { return r.get() == &body; });
    if (it->second.empty()) bodiesByObject_.erase(it);
    ++bodiesEpoch_;
}

// Climbs from the object to the root, so the nearest body wins. An object whose bodies are all
// marked for destruction is passed over, and the search goes on at its parent.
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

// Which body a collider belongs to changes only when a body is enabled or disabled, is marked
// for destruction (it then no longer counts) or the collider's transform (so maybe its parent)
// changes.
bool PhysicsWorld::BodiesChanged() {
    // Marking a body for destruction does not touch bodiesEpoch_, so the marked ones are counted
    // too: the first takes the count from 0 to 1, which reads as a change. The values seen are
    // stored, so a second call in the same step would report nothing.
    std::size_t leaving = 0;
    for (const auto& [object, bodies] : bodiesByObject_)
        for (const Ref<Rigidbody>& body : bodies)
            if (body && body->destroyRequested()) ++leaving;
    const bool changed = bodiesEpoch_ != bodiesEpochSeen_ || leaving != bodiesLeavingSeen_;
    bodiesEpochSeen_ = bodiesEpoch_;
    bodiesLeavingSeen_ = leaving;
    return changed;
}

// Brings the records that can make contacts up to date with their colliders and marks those that
// differ. It must run before the step reads changed_, shapes or boxes. Query-only colliders are
// left out, since queries take the placement from the collider itself.
void PhysicsWorld::Check(const Scene& scene) {
    const bool bodies = BodiesChanged();
    // Only a new parent somewhere can put a collider under another body.
    const bool parents = hierarchySeen_ != scene.hierarchyVersion();
    hierarchySeen_ = scene.hierarchyVersion();
    for (const std::uint32_t slot : contactSlots_) {
        Record& r = records_[slot];
        Collider* c = r.collider;
        assert(c && c->makesContacts && "makesContacts is read when a collider wakes");
        const bool present = Present(r);
        const std::uint32_t version = r.transform->worldVersion();
        bool reshaped = false;
        if (present) {
            const Collider::Placed& placed = c->PlacedStale(version) ? c->Place() : c->placed_;
            // A query may already have called Place since the last step, so a placement that is
            // not stale proves nothing; the stamp tells whether the record still holds an older
            // one.
            if (c->placedStamp_ != r.placedStamp) {
                reshaped = true;
                r.placedStamp = c->placedStamp_;
                r.shape = &placed.shape;
                r.box = placed.box;
                r.canTouch = CanTouch(placed.box);
            }
        }
        // Moving a collider that takes no part does not mark it, but entering or leaving play
        // does, so that its contacts are looked at again.
        const bool takesPart = present && r.canTouch;
        const bool joins = takesPart && !r.takesPart;
        bool changed = takesPart != r.takesPart || c->contactGeneration() != r.generation ||
                       c->isTrigger != r.trigger || (takesPart && reshaped);
        r.takesPart = takesPart;
        r.generation = c->contactGeneration();
        r.trigger = c->isTrigger;
        // A collider moved or reshaped keeps its body.
        if (joins || (takesPart && (bodies || parents))) {
            const Rigidbody* body = BodyOf(*r.object);
            changed = changed || body != r.body;
            r.body = body;
        }
        if (changed) MarkChangedNow(slot);
    }
}

// The order of the steps matters. Check fills changed_, on which the choice of path rests. The
// wake-up compares heardVersion_ before FindHeard overwrites it. Quieten runs before delivery, so
// a collider unregistered by a callback is removed from both lists as they will be used in the
// next step.
void PhysicsWorld::FixedStep(Scene& scene, float) {
    Check(scene);
    // Past either limit everything is indexed anew. With 100 colliders, 26 changed slots give 104
    // > 100 and a rebuild, while 25 do not reach it. New colliders are all listed as changed, so
    // the first step that has one builds the index before Update queries it.
    const bool rebuild = 4 * changed_.size() > order_.size() ||
                         changedNow_.size() * changed_.size() > kMostChangedPairs;
    // Once a component has come or gone, anyone may be listening.
    if (rebuild || heardVersion_ != scene.componentsVersion())
        Wake(true);
    else if (quietStale_)
        Wake(false);
    FindHeard(scene);
    if (rebuild) {
        // CompareWithLastStep takes contacts_ for the whole last step, which is why a rebuild
        // wakes every quiet contact first: one left out would come up as a new enter.
        Rebuild(found_);
        events_.clear();
        CompareWithLastStep(found_, events_);
    } else {
        Update(found_, events_);
    }
    contacts_.swap(found_);
    Quieten();
    // Callbacks may end contacts or add colliders; neither touches the events. One that adds a
    // component may make the quiet contacts heard from the next event on.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (!Unheard(scene, events_[i].contact) && !Unwanted(scene, events_[i]) &&
            !UnwantedNow(events_[i]))
            Deliver(events_[i]);
        if (!quiet_.empty() && heardVersion_ != scene.componentsVersion()) HearQuietFrom(i);
    }
}

// Does its work only when a component has come or gone in the scene. The contacts kept from the
// last step are asked about stays again, because their stored answers may rest on listeners that
// have since left or miss ones that have joined.
void PhysicsWorld::FindHeard(Scene& scene) {
    if (heardVersion_ == scene.componentsVersion()) return;
    heardVersion_ = scene.componentsVersion();
    for (Record& r : records_)
        if (r.collider) r.heard = !r.collider->listeners_.Of(*r.object).empty();
    for (std::vector<Contact>* list : {&contacts_, &quiet_})
        for (Contact& c : *list)
            c.staysWanted = StaysWanted(c);
}

// The stored answer counts only while the components version is the one it was worked out for;
// otherwise the event goes on to the later checks.
bool PhysicsWorld::Unwanted(const Scene& scene, const Event& e) const {
    return e.phase == Phase::Stay && !e.contact.staysWanted &&
           heardVersion_ == scene.componentsVersion();
}

// Asked when a contact begins and after components change, not in each step, so the WantsStaysFrom
// answers hold for the contact in between. One willing listener on either side is enough. With a
// side gone, or an entry whose component is gone, the answer is true and delivery decides.
bool PhysicsWorld::StaysWanted(const Contact& c) {
    if (c.kind != Kind::Trigger) return false;
    const Record& ra = records_[c.slotA];
    const Record& rb = records_[c.slotB];
    if (ra.serial != c.serialA || rb.serial != c.serialB || !ra.collider || !rb.collider)
        return true;
    Collider* a = ra.collider;
    Collider* b = rb.collider;
    auto wants = [](Collider& self, const Collider& other) {
        for (const ListenerList::Entry& e : self.listeners_.Of(self.gameObject()))
            if (!e.component || e.listener->WantsStaysFrom(other)) return true;
        return false;
    };
    return wants(*a, *b) || wants(*b, *a);
}

// Asks WantsStays right before delivery, so unlike the stored WantsStaysFrom answer this one may
// differ from step to step.
bool PhysicsWorld::UnwantedNow(const Event& e) {
    if (e.phase != Phase::Stay) return false;
    const Contact& c = e.contact;
    const Record& ra = records_[c.slotA];
    const Record& rb = records_[c.slotB];
    // Delivery sorts out sides that have gone.
    if (ra.serial != c.serialA || rb.serial != c.serialB || !ra.collider || !rb.collider)
        return false;
    auto wants = [](Collider& self) {
        for (const ListenerList::Entry& entry : self.listeners_.Of(self.gameObject()))
            if (!entry.component || entry.listener->WantsStays()) return true;
        return false;
    };
    return !wants(*ra.collider) && !wants(*rb.collider);
}

// Many trigger zones overlap others that nobody listens to; so long as no component has come or
// gone since FindHeard, their events are passed over without looking at either side.
bool PhysicsWorld::Unheard(const Scene& scene, const Contact& c) const {
    return heardVersion_ == scene.componentsVersion() && !records_[c.slotA].heard &&
           !records_[c.slotB].heard;
}

// The value of kind means something only when this returns true. A trigger can meet anything
// outside its own object and body. Two solid colliders need at least one body between them, so two
// walls without one make no contact. The exact shape test comes last, after the cheap reasons to
// refuse.
bool PhysicsWorld::MakesContact(const Record& a, const Record& b, Kind& kind) const {
    if (a.object == b.object) return false;
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) {
        kind = Kind::Trigger;
    } else if (a.body || b.body) {
        kind = Kind::Collision;
    } else {
        return false;
    }
    return Overlaps(*a.shape, *b.shape);
}

// Stores the side registered first as A, swapping the slots along with the records. Whichever way
// round a pair is found, serials 7 and 3 give (3, 7), so it lines up with the same pair in the
// last step's list.
void PhysicsWorld::Test(std::uint32_t slotA, std::uint32_t slotB) {
    const Record* a = &records_[slotA];
    const Record* b = &records_[slotB];
    Kind kind = Kind::Trigger;
    if (!MakesContact(*a, *b, kind)) return;
    if (a->serial > b->serial) {
        std::swap(a, b);
        std::swap(slotA, slotB);
    }
    touching_.push_back({a->serial, b->serial, slotA, slotB, a->generation, b->generation, kind});
}

// Delivery order: by registration, the lower side first (a pair has one kind at a time).

void PhysicsWorld::Rebuild(std::vector<Contact>& out) {
    indexSlots_.clear();
    boxes_.clear();
    wanted_.clear();
    // The index numbers boxes by position, and indexSlots_ leads back to slots: with slots 0, 2
    // and 5 taking part, the pair (1, 2) means slots 2 and 5. The flags are cleared on free slots
    // too, because the lists emptied below may name them.
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        Record& r = records_[slot];
        r.changed = r.changedNow = false;
        if (!r.collider || !r.takesPart) continue;
        indexSlots_.push_back(slot);
        boxes_.push_back(r.box);
        wanted_.push_back(r.wanted());
    }
    changed_.clear();
    changedNow_.clear();
    index_.Build(boxes_);
    // A new build number puts the neighbour lists in near_ out of date without visiting them.
    ++indexBuild_;
    touching_.clear();
    for (const auto& [i, j] : index_.FindPairs(wanted_))
        Test(indexSlots_[i], indexSlots_[j]);
    std::sort(touching_.begin(), touching_.end(), Before);
    out.swap(touching_);
}

// Does for the changed slots what Rebuild and CompareWithLastStep do for all. Pairs of a mover
// with another changed slot come from the sweep and pairs with an unchanged one from the index, so
// the two passes do not find the same pair.
void PhysicsWorld::Update(std::vector<Contact>& out, std::vector<Event>& events) {
    // Only a pair with a side changed since the last step can have changed. The others changed
    // since the index was built are not in it as they are now: those are tested one by one...
    movers_.clear();
    outside_.clear();
    for (const std::uint32_t slot : changed_) {
        const Record& r = records_[slot];
        if (!r.collider || !r.takesPart) continue;
        (r.changedNow ? movers_ : outside_).push_back(slot);
    }
    touching_.clear();
    // Swept along x, a mover meets only those whose boxes reach its own there; two that are not
    // movers have nothing new to tell. The order of the tests is undone by the sort below.
    sweep_.clear();
    for (const std::uint32_t slot : movers_)
        sweep_.push_back({records_[slot].box.min.x, slot, true});
    for (const std::uint32_t slot : outside_)
        sweep_.push_back({records_[slot].box.min.x, slot, false});
    std::sort(sweep_.begin(), sweep_.end(),
              [](const Swept& a, const Swept& b) { return a.minX < b.minX; });
    // With a spanning x from 0 to 2 and the next boxes starting at 1, 2 and 5, the first two are
    // looked at, touching included, and the loop stops at 5, as the rest start no earlier.
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const Record& a = records_[sweep_[i].slot];
        for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j].minX <= a.box.max.x; ++j) {
            if (!sweep_[i].mover && !sweep_[j].mover) continue;
            const Record& b = records_[sweep_[j].slot];
            if ((a.wanted() || b.wanted()) && Overlaps(a.box, b.box))
                Test(sweep_[i].slot, sweep_[j].slot);
        }
    }
    // ...and the rest are in the index as they are now.
    for (const std::uint32_t slot : movers_) {
        const Record& m = records_[slot];
        Near& near = near_[slot];
        // Neighbours are gathered for a box widened by kNearMargin and serve until the mover
        // leaves that box or the index is rebuilt. Others that have moved meanwhile need no
        // refresh: they are marked changed, so the loop below skips them, as it does the mover
        // itself.
        if (near.build != indexBuild_ || !Inside(m.box, near.box)) {
            near.box = {m.box.min - Vec3(kNearMargin), m.box.max + Vec3(kNearMargin)};
            near.build = indexBuild_;
            near.slots.clear();
            index_.Query(near.box, [&](std::uint32_t i) { near.slots.push_back(indexSlots_[i]); });
        }
        for (const std::uint32_t other : near.slots) {
            const Record& o = records_[other];
            if (!o.changed && (m.wanted() || o.wanted()) && Overlaps(m.box, o.box))
                Test(slot, other);
        }
    }
    std::sort(touching_.begin(), touching_.end(), Before);
    // The contacts now are the unchanged pairs of the last step and those just found, both in
    // delivery order; merging them with the last step's gives the events as
    // CompareWithLastStep would.
    out.clear();
    events.clear();
    const std::vector<Contact>& before = contacts_;
    const std::vector<Contact>& found = touching_;
    // Neither list changes here; held apart from the pushes, their ends need not be read again.
    const std::size_t beforeCount = before.size();
    const std::size_t foundCount = found.size();
    out.reserve(beforeCount + foundCount);
    events.reserve(beforeCount + foundCount);
    std::size_t i = 0;
    std::size_t j = 0;
    // A pair in the last step's list alone either had a side change and was not found again, which
    // ends it, or was not retested and goes on as it was. A pair in found alone is new. One in
    // both keeps its stored staysWanted but takes the fresh contact, with the generations that
    // delivery will check.
    while (i < beforeCount || j < foundCount) {
        if (j == foundCount || (i < beforeCount && Before(before[i], found[j]))) {
            const Contact& c = before[i++];
            if (records_[c.slotA].changedNow || records_[c.slotB].changedNow) {
                events.push_back({Phase::Exit, c});
            } else {
                out.push_back(c);
                if (c.kind == Kind::Trigger) events.push_back({Phase::Stay, c});
            }
        } else if (i == beforeCount || Before(found[j], before[i])) {
            Contact c = found[j++];
            c.staysWanted = StaysWanted(c);
            out.push_back(c);
            events.push_back({Phase::Enter, c});
        } else {
            Contact c = found[j++];
            c.staysWanted = before[i++].staysWanted;
            out.push_back(c);
            if (c.kind == Kind::Trigger) events.push_back({Phase::Stay, c});
        }
    }
    // The changed flags and changed_ stay as they are, because the index still holds the old boxes
    // of these slots until the next Rebuild.
    for (const std::uint32_t slot : changedNow_)
        records_[slot].changedNow = false;
    changedNow_.clear();
}

// Walks two sorted lists side by side. With (1, 2) and (1, 4) before and (1, 4) and (2, 3) now, it
// gives an exit for (1, 2), a stay for (1, 4) if that is a trigger contact, and an enter for (2,
// 3). FindHeard must have run, since new contacts are asked about stays here.
void PhysicsWorld::CompareWithLastStep(std::vector<Contact>& now, std::vector<Event>& events) {
    const std::vector<Contact>& before = contacts_;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && Before(before[i], now[j]))) {
            // Delivery drops the exit when a side has gone inactive meanwhile.
            events.push_back({Phase::Exit, before[i++]});
        } else if (i == before.size() || Before(now[j], before[i])) {
            now[j].staysWanted = StaysWanted(now[j]);
            events.push_back({Phase::Enter, now[j++]});
        } else {
            now[j].staysWanted = before[i].staysWanted;
            if (now[j].kind == Kind::Trigger) events.push_back({Phase::Stay, now[j]});
            ++i;
            ++j;
        }
    }
}

// Collisions have no stay callback, so a stay of that kind calls nothing.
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

// The serial shows that the slot has not passed to another collider, and the generation must still
// be the one stored when the contact was found.
bool PhysicsWorld::Live(std::uint32_t slot, std::uint64_t serial, std::uint32_t generation) const {
    if (slot >= records_.size() || records_[slot].serial != serial) return false;
    const Record& r = records_[slot];
    return Present(r) && r.collider->contactGeneration() == generation;
}

// Tells the listeners of a and then those of b. The live check starts from slot and serial each
// time instead of holding on to a record, since a callback may unregister a side or make records_
// grow and move.
void PhysicsWorld::Deliver(const Event& event) {
    const Contact& c = event.contact;
    auto live = [&] {
        return Live(c.slotA, c.serialA, c.generationA) && Live(c.slotB, c.serialB, c.generationB);
    };
    auto registered = [this](std::uint32_t slot, std::uint64_t serial) {
        return slot < records_.size() && records_[slot].serial == serial;
    };
    if (!registered(c.slotA, c.serialA) || !registered(c.slotB, c.serialB)) return;
    // Colliders stay where they are while they are registered, wherever their slots go.
    Collider& a = *records_[c.slotA].collider;
    Collider& b = *records_[c.slotB].collider;
    // Once a component has come or gone, the sides' own lists tell.
    if (a.listeners_.Of(a.gameObject()).empty() && b.listeners_.Of(b.gameObject()).empty()) return;
    if (!live()) return;
    // Only a callback can change what is live, so check again after each one.
    auto notify = [&](Collider& self, Collider& other) {
        // Indexed: a callback may add a component, which is heard from the next event on.
        const auto& listeners = self.listeners_.Of(self.gameObject());
        for (std::size_t i = 0, n = listeners.size(); i < n; ++i) {
            const ListenerList::Entry& e = listeners[i];
            if (!e.component || !e.component->isActiveAndEnabled()) continue;
            Call(*e.listener, c.kind, event.phase, other);
            // Returning false also keeps the other side from being told: a contact ended by one
            // callback is over for both.
            if (!live()) return false;
        }
        return true;
    };
    if (notify(a, b)) notify(b, a);
}

// Places the collider again if its transform has changed, so a query sees it where it is now and
// not where the last step left it. The box test comes first and spares the exact one for distant
// colliders.
bool PhysicsWorld::Touches(const Record& r, const Shape& probe, const Aabb& probeBox) {
    const Collider* c = r.collider;
    const Collider::Placed& placed =
        c->PlacedStale(r.transform->worldVersion()) ? c->Place() : c->placed_;
    return Overlaps(probeBox, placed.box) && CanTouch(placed.box) && Overlaps(probe, placed.shape);
}

// Results come in registration order and include query-only colliders, which order_ holds as well.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius) const {
    std::vector<Collider*> out;
    // Written this way round, the test turns away NaN as well as negative radii; zero passes and
    // probes a single point.
    if (!(radius >= 0.0f)) return out;
    const Shape probe = Sphere{centre, radius};
    const Aabb probeBox = BoundsOf(probe);
    for (const std::uint32_t slot : order_) {
        const Record& r = records_[slot];
        if (Present(r) && Touches(r, probe, probeBox)) out.push_back(r.collider);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius,
                                                   std::string_view objectName) const {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f)) return out;
    // Holds the slots for one name, the last asked for, so alternating between two names refills
    // it each time. Being enabled or moved is not part of the key, which is why Present and
    // Touches still run on each slot below.
    if (named_.name != objectName || named_.registrations != registrations_ ||
        (scene_ && named_.names != scene_->namesVersion())) {
        named_.name = objectName;
        named_.registrations = registrations_;
        named_.names = scene_ ? scene_->namesVersion() : 0;
        named_.slots.clear();
        for (const std::uint32_t slot : order_)
            if (records_[slot].object->name() == objectName) named_.slots.push_back(slot);
    }
    const Shape probe = Sphere{centre, radius};
    const Aabb probeBox = BoundsOf(probe);
    for (const std::uint32_t slot : named_.slots) {
        const Record& r = records_[slot];
        if (Present(r) && Touches(r, probe, probeBox)) out.push_back(r.collider);
    }
    return out;
}

}  // namespace engine
