/*
 * Checks that contacts stay right when most colliders do not move and a few change by position,
 * shape, flag, body, parent, enabling or destruction. The smaller tests place a handful of objects
 * beside a still crowd, make one change between steps and compare the exact log. Some leave a pair
 * without a listener at first and check what is heard once one is added. The last test replays
 * random changes on hundreds of colliders, rebuilds the set of contacts from the log alone and
 * compares it with a test of all pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PhysicsTestScene.h"

using namespace physics_test;

// Most colliders of a level stand still, and the contact pass only looks again at those that
// changed: these tests keep a crowd standing around the few they act on.

namespace {

// Unheard colliders far off, half of them triggers overlapping a neighbour, so that the few a
// test acts on are a small part of what is registered.
void StillCrowd(PhysicsTestScene& t, int count = 40) {
    // Centres 1.5 apart with radii of 1 overlap their direct neighbours by 0.5 but miss the next
    // one, which is 3 away. With the even ones as triggers, a neighbouring pair has exactly one
    // trigger. The row starts at x = 100 and z = 50, out of reach of what the tests place near the
    // origin.
    for (int i = 0; i < count; ++i) {
        GameObject& o = t.Object("still", Vec3(100.0f + 1.5f * static_cast<float>(i), 0, 50));
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = 1.0f;
        sphere.isTrigger = i % 2 == 0;
    }
}

// Runs a call from FixedUpdate, just before the contact pass of the same step.
class FixedHook : public Component {
  public:
    std::function<void()> call;
    void FixedUpdate() override {
        // The call is taken out before it runs, so it happens once, and it may set a new one for a
        // later step.
        if (auto c = std::exchange(call, nullptr)) c();
    }
};

}  // namespace

TEST(StillColliders, OneSetDownElsewhereLeavesItsOldContactsAndMeetsTheNewInOrder) {
    PhysicsTestScene t;
    StillCrowd(t);
    // Two zones overlapping each other at the origin, a third further on.
    t.Ball("zoneA", Vec3(0.0f), 1.0f, true);
    t.Ball("zoneB", Vec3(0.8f, 0, 0), 1.0f, true);
    t.Ball("zoneC", Vec3(10, 0, 0), 1.0f, true);
    GameObject& rock = t.Ball("rock", Vec3(0.4f, 0, 0), 0.3f);
    // The pairs come in the order their objects were created: A with B, A with the rock, then B
    // with the rock. Within a pair the earlier object is told first.
    EXPECT_EQ(t.Step(), (Lines{"zoneA.enter(zoneB)", "zoneB.enter(zoneA)", "zoneA.enter(rock)",
                               "rock.enter(zoneA)", "zoneB.enter(rock)", "rock.enter(zoneB)"}));
    EXPECT_EQ(t.Step(), (Lines{"zoneA.stay(zoneB)", "zoneB.stay(zoneA)", "zoneA.stay(rock)",
                               "rock.stay(zoneA)", "zoneB.stay(rock)", "rock.stay(zoneB)"}));

    // At 10.5 the rock is within the reach of zoneC, 1 + 0.3, and far from the other two. Exits
    // and enters share one ordering by pair with the stays, so they are mixed in the log rather
    // than grouped by kind.
    rock.transform().SetPosition(Vec3(10.5f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zoneA.stay(zoneB)", "zoneB.stay(zoneA)", "zoneA.exit(rock)",
                               "rock.exit(zoneA)", "zoneB.exit(rock)", "rock.exit(zoneB)",
                               "zoneC.enter(rock)", "rock.enter(zoneC)"}));
    // Two steps share this log, so the same four lines come twice.
    EXPECT_EQ(t.Step(2), (Lines{"zoneA.stay(zoneB)", "zoneB.stay(zoneA)", "zoneC.stay(rock)",
                                "rock.stay(zoneC)", "zoneA.stay(zoneB)", "zoneB.stay(zoneA)",
                                "zoneC.stay(rock)", "rock.stay(zoneC)"}));

    // Set down where it already is: nothing changes.
    rock.transform().SetPosition(rock.transform().position());
    EXPECT_EQ(t.Step(), (Lines{"zoneA.stay(zoneB)", "zoneB.stay(zoneA)", "zoneC.stay(rock)",
                               "rock.stay(zoneC)"}));
}

TEST(StillColliders, AStillSolidTouchesAnotherOnlyWhileOneOfThemHasABody) {
    PhysicsTestScene t;
    StillCrowd(t);
    // The balls overlap by 0.5 from the start but are solids without a body, so the first step is
    // silent. From here on neither moves; the contact comes and goes through the body alone.
    GameObject& a = t.Ball("a", Vec3(0.0f), 1.0f);
    t.Ball("b", Vec3(1.5f, 0, 0), 1.0f);
    // The holder has no collider, so it adds no contacts of its own.
    GameObject& holder = t.Object("holder", Vec3(20, 0, 0));
    auto& hook = holder.AddComponent<FixedHook>();
    EXPECT_EQ(t.Step(), Lines{});

    auto& body = a.AddComponent<Rigidbody>();
    EXPECT_EQ(t.Step(), (Lines{"a.hit(b)", "b.hit(a)"}));
    EXPECT_EQ(t.Step(), Lines{});
    body.SetEnabled(false);
    EXPECT_EQ(t.Step(), (Lines{"a.part(b)", "b.part(a)"}));
    body.SetEnabled(true);
    EXPECT_EQ(t.Step(), (Lines{"a.hit(b)", "b.hit(a)"}));

    // A body marked for destruction stops counting at once, before it is removed.
    hook.call = [&] { t.scene.Destroy(body); };
    // The hook runs inside this step, and the contact pass that follows already has to report the
    // parting.
    EXPECT_EQ(t.Step(), (Lines{"a.part(b)", "b.part(a)"}));
    EXPECT_EQ(t.Step(), Lines{});

    // A body further up counts from the moment the collider is put under it.
    GameObject& carrier = t.Object("carrier", Vec3(0.0f));
    carrier.AddComponent<Rigidbody>();
    // The carrier has a body but no collider, so it changes nothing until `a` is placed under it.
    EXPECT_EQ(t.Step(), Lines{});
    // The carrier stands at the origin, as `a` does, so the new parent brings a body without
    // moving the collider.
    a.SetParent(&carrier);
    EXPECT_EQ(t.Step(), (Lines{"a.hit(b)", "b.hit(a)"}));
    a.SetParent(nullptr);
    EXPECT_EQ(t.Step(), (Lines{"a.part(b)", "b.part(a)"}));
}

TEST(StillColliders, TriggerFlagOrShapeOfAnUnmovedColliderChangesItsContacts) {
    PhysicsTestScene t;
    StillCrowd(t);
    GameObject& a = t.Ball("a", Vec3(0.0f), 1.0f);
    t.Ball("b", Vec3(1.5f, 0, 0), 1.0f);
    EXPECT_EQ(t.Step(), Lines{});
    // Two solids without a body have no contact, so turning one into a trigger starts one instead
    // of converting one.
    a.GetComponent<Collider>()->isTrigger = true;
    EXPECT_EQ(t.Step(), (Lines{"a.enter(b)", "b.enter(a)"}));
    // The radii now add up to 1.2, less than the 1.5 between the centres.
    a.GetComponent<SphereCollider>()->radius = 0.2f;
    EXPECT_EQ(t.Step(), (Lines{"a.exit(b)", "b.exit(a)"}));
    a.GetComponent<SphereCollider>()->radius = 1.0f;
    EXPECT_EQ(t.Step(), (Lines{"a.enter(b)", "b.enter(a)"}));
    a.GetComponent<Collider>()->isTrigger = false;
    // The contact ends as the kind it was, with an exit rather than a part, although the flag is
    // already off when the step runs.
    EXPECT_EQ(t.Step(), (Lines{"a.exit(b)", "b.exit(a)"}));
}

TEST(StillColliders, SwitchedOffAndOnBetweenStepsEntersAgain) {
    PhysicsTestScene t;
    StillCrowd(t);
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& ball = t.Ball("ball", Vec3(0.5f, 0, 0), 0.5f);
    ASSERT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    // Switching off ends the contact without an exit. Switching on before the next step must not
    // bring the old contact back, so an enter is heard where a stay would otherwise come.
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    ball.GetComponent<Collider>()->SetEnabled(false);
    // Being disabled is silent too: neither side hears an exit, in this step or the next.
    EXPECT_EQ(t.Step(), Lines{});
    EXPECT_EQ(t.Step(), Lines{});
    ball.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
}

TEST(StillColliders, ADestroyedOneLeavesAndWhatComesInItsPlaceIsNew) {
    PhysicsTestScene t;
    StillCrowd(t);
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& ball = t.Ball("ball", Vec3(0.5f, 0, 0), 0.5f);
    ASSERT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    // The counts include the crowd, so the later checks look at the difference of one instead of a
    // fixed number.
    const std::size_t contacts = t.world.contactCount();
    const std::size_t colliders = t.world.colliderCount();

    t.scene.Destroy(ball);
    // Destruction ends the contact without an exit, and the second step shows that none comes
    // late.
    EXPECT_EQ(t.Step(2), Lines{});
    EXPECT_EQ(t.world.contactCount(), contacts - 1);
    EXPECT_EQ(t.world.colliderCount(), colliders - 1);
    // The point lies inside the zone and where the ball's centre was, so a leftover of the ball
    // would appear beside the zone.
    EXPECT_TRUE(t.world.OverlapSphere(Vec3(0.5f, 0, 0), 0.1f) ==
                std::vector<Collider*>{t.scene.FindByPath("zone")->GetComponent<Collider>()});

    // The newcomer has the same place and size as the destroyed ball, so only treating it as a new
    // collider makes the first line an enter.
    t.Ball("late", Vec3(0.5f, 0, 0), 0.5f);
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(late)", "late.enter(zone)"}));
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(late)", "late.stay(zone)"}));
}

TEST(StillColliders, AListenerAddedWhileContactsAreDeliveredHearsTheRestOfTheStep) {
    PhysicsTestScene t;
    StillCrowd(t);
    // This pair is created first so that its callbacks come before those of a and b, which gives
    // the hook time to act within the same step.
    GameObject& c = t.Ball("c", Vec3(0.0f), 1.0f, true);
    t.Ball("d", Vec3(0.5f, 0, 0), 0.5f);
    // A pair nobody listens to, delivered after the one above.
    GameObject& a = t.Object("a", Vec3(10, 0, 0));
    auto& zone = a.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    GameObject& b = t.Object("b", Vec3(10.5f, 0, 0));
    b.AddComponent<SphereCollider>();
    ASSERT_EQ(t.Step(2), (Lines{"c.enter(d)", "d.enter(c)", "c.stay(d)", "d.stay(c)"}));

    bool added = false;
    c.GetComponent<Recorder>()->hook = [&](const std::string& event, Collider&) {
        // The exchange makes sure that just the first stay adds a recorder, as a second one on `b`
        // would double its lines.
        if (event == "stay" && !std::exchange(added, true)) b.AddComponent<Recorder>(t.log);
    };
    // The contact of a and b began two steps earlier, so the new listener hears a stay and not an
    // enter. Nothing comes from `a`, which still has no listener.
    EXPECT_EQ(t.Step(), (Lines{"c.stay(d)", "d.stay(c)", "b.stay(a)"}));
    EXPECT_EQ(t.Step(), (Lines{"c.stay(d)", "d.stay(c)", "b.stay(a)"}));
    // With its recorder gone the pair is unheard again, while c and d go on as before.
    t.scene.Destroy(*b.GetComponent<Recorder>());
    EXPECT_EQ(t.Step(2), (Lines{"c.stay(d)", "d.stay(c)", "c.stay(d)", "d.stay(c)"}));
}

// A pair nobody listens to is left alone while it stands still; what becomes of it while it is
// unheard must show once someone listens.
struct UnheardChange {
    const char* name;
    std::function<void(GameObject&, SphereCollider&)> change;
    // The log of the first step after a recorder is added to `b`; `a` has none, so its side does
    // not appear.
    Lines heardAfter;
};

// GoogleTest finds this function by the argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const UnheardChange& c, std::ostream* os) {
    *os << c.name;
}

class UnheardPair : public ::testing::TestWithParam<UnheardChange> {};

TEST_P(UnheardPair, ShowsWhatBecameOfItOnceSomeoneListens) {
    PhysicsTestScene t;
    StillCrowd(t);
    GameObject& a = t.Object("a", Vec3(10, 0, 0));
    auto& zone = a.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 1.0f;
    // The centres are 1.2 apart and the radii add up to 1.5, so the pair overlaps from the first
    // step on.
    GameObject& b = t.Object("b", Vec3(11.2f, 0, 0));
    auto& sphere = b.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    ASSERT_EQ(t.Step(3), Lines{});
    GetParam().change(b, sphere);
    // The change is worked through while nobody listens, so an ending that happens here has passed
    // by the time the recorder arrives.
    ASSERT_EQ(t.Step(2), Lines{});
    b.AddComponent<Recorder>(t.log);
    EXPECT_EQ(t.Step(), GetParam().heardAfter);
}

// A contact that lasted is heard as a stay, since it began before there was a listener. One that
// ended leaves an empty log: shrinking to 0.1 gives a reach of 1.1 against a distance of 1.2. The
// names become part of the test names, so they must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    StillColliders, UnheardPair,
    ::testing::Values(
        UnheardChange{"Untouched", [](GameObject&, SphereCollider&) {}, {"b.stay(a)"}},
        UnheardChange{
            "MovedAway",
            [](GameObject& b, SphereCollider&) { b.transform().SetPosition(Vec3(30, 0, 0)); },
            {}},
        UnheardChange{
            "MovedWithinReach",
            [](GameObject& b, SphereCollider&) { b.transform().SetPosition(Vec3(10.6f, 0, 0)); },
            {"b.stay(a)"}},
        UnheardChange{"ShrunkApart", [](GameObject&, SphereCollider& s) { s.radius = 0.1f; }, {}},
        UnheardChange{
            "SwitchedOff", [](GameObject&, SphereCollider& s) { s.SetEnabled(false); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A trigger or collision contact between two named objects, the lower name first.
using Touch = std::tuple<std::string, std::string, bool /*trigger*/>;

Touch MakeTouch(std::string a, std::string b, bool trigger) {
    // Both sides of a contact log their own line, and sorting the names makes the two lines give
    // the same entry. The order is that of text, so "10" comes before "9", which is enough because
    // it is consistent.
    if (b < a) std::swap(a, b);
    return {a, b, trigger};
}

// A level's worth of colliders of every kind: a few walk on every step, a few others change a
// little in every way a collider can; after each step the contacts heard (enters less exits,
// less those ended silently) must be exactly those of testing every pair, and every trigger
// contact that lasted must have stayed on both sides.
struct Model {
    explicit Model(PhysicsTestScene& scene) : t(scene) {}

    PhysicsTestScene& t;
    // The seed is fixed, so a failing step comes up again when the test is repeated with the same
    // library.
    std::mt19937 rng{5};
    std::vector<GameObject*> objects;  // null once destroyed
    std::vector<GameObject*> carriers;
    // Built from the log alone, apart from what Forget takes out, and carried from step to step.
    std::set<Touch> heard;
    // Objects whose contacts ended without a word since the last step: theirs enter again.
    std::set<std::string> silenced;
    // Gives each added object a fresh number as its name. Names are not reused after destruction,
    // so a name in a contact stands for one object.
    int named = 0;

    float Unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); }
    // There must be at least one element, because n - 1 would wrap around for zero.
    std::size_t Index(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    }

    GameObject& Add() {
        GameObject& o =
            t.Object(std::to_string(named++), Vec3(Unit() * 60 - 30, Unit() * 2, Unit() * 60 - 30));
        const int kind = static_cast<int>(Unit() * 3);
        Collider* c = nullptr;
        if (kind == 0) {
            auto& s = o.AddComponent<SphereCollider>();
            // About one sphere in twenty draws from the wide range and can reach a radius of 12.3,
            // so that a few colliders spread over many cells.
            s.radius = 0.3f + Unit() * (Unit() < 0.05f ? 12.0f : 1.5f);
            c = &s;
        } else if (kind == 1) {
            auto& b = o.AddComponent<BoxCollider>();
            b.size = Vec3(0.5f + Unit() * 2, 1, 0.5f + Unit() * 2);
            c = &b;
        } else {
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f + Unit() * 0.5f;
            c = &capsule;
        }
        c->isTrigger = Unit() < 0.3f;
        if (Unit() < 0.15f) o.AddComponent<Rigidbody>();
        // Every object of the model records, so a contact between two of them is heard from both
        // sides.
        o.AddComponent<Recorder>(t.log);
        objects.push_back(&o);
        return o;
    }

    void Forget(const std::string& name) {
        // Remembering the name excuses the missing stays in this step, as contacts of this object
        // that still exist afterwards have to enter again.
        silenced.insert(name);
        std::erase_if(heard, [&](const Touch& touch) {
            return std::get<0>(touch) == name || std::get<1>(touch) == name;
        });
    }

    // The first few objects walk on, each its own way.
    void Walk(int step) {
        // The walkers are the first twelve slots. A destroyed one leaves a null behind, so their
        // number can shrink during a run.
        for (std::size_t i = 0; i < 12 && i < objects.size(); ++i) {
            if (!objects[i]) continue;
            // Steps of 0.52 spread twelve headings over nearly a full circle, and the small drift
            // bends each path slowly.
            const float heading = static_cast<float>(i) * 0.52f + static_cast<float>(step) * 0.02f;
            Transform& tr = objects[i]->transform();
            tr.SetLocalPosition(tr.localPosition() +
                                0.4f * Vec3(std::cos(heading), 0, std::sin(heading)));
        }
    }

    // One change to a random object.
    void Change() {
        GameObject* o = objects[Index(objects.size())];
        // A destroyed slot uses up its turn without a change.
        if (!o) return;
        Collider& c = *o->GetComponent<Collider>();
        Transform& tr = o->transform();
        // Eight of the ten draws act on the object and the remaining two leave it as it is.
        switch (Index(10)) {
            case 0:
                tr.SetLocalPosition(tr.localPosition() + Vec3(Unit() - 0.5f, 0, Unit() - 0.5f));
                break;
            case 1:
                tr.SetPosition(Vec3(Unit() * 60 - 30, 0, Unit() * 60 - 30));
                break;
            case 2:
                if (auto* s = o->GetComponent<SphereCollider>()) s->radius = 0.3f + Unit() * 2;
                // The turn applies to each kind, so a box or capsule changes its shape in the
                // world even though the radius line skips it.
                tr.SetLocalEulerAngles(Vec3(0, Unit() * 360, 0));
                break;
            case 3:
                // The pair may turn from solid to trigger or back, which ends one contact and
                // starts another, since the flag is part of a Touch.
                c.isTrigger = !c.isTrigger;
                break;
            case 4:
                if (auto* body = o->GetComponent<Rigidbody>()) {
                    body->SetEnabled(!body->enabled());
                } else {
                    o->AddComponent<Rigidbody>();
                }
                break;
            case 5:
                c.SetEnabled(!c.enabled());
                // Only switching off ends contacts silently. If the same object is switched on
                // again before the step, its name stays in `silenced` and its contacts are
                // expected to enter anew.
                if (!c.enabled()) Forget(o->name());
                break;
            case 6:
                // Under a carrier (which may have a body) or back to the top.
                o->SetParent(o->parent() || carriers.empty() ? nullptr
                                                             : carriers[Index(carriers.size())]);
                break;
            case 7:
                // The name has to be read and its contacts dropped before the object is destroyed.
                Forget(o->name());
                t.scene.Destroy(*o);
                // The slot is cleared instead of erased so that the other objects keep their
                // index, which decides who walks. The replacement is appended at the end.
                std::replace(objects.begin(), objects.end(), o, static_cast<GameObject*>(nullptr));
                Add();
                break;
            default:
                break;  // most stand still
        }
    }

    // Works out the contacts from the current state by testing all pairs. Nothing may change
    // between the step and this call, or the two would describe different moments.
    std::set<Touch> Expected() const {
        struct Live {
            const Collider* collider;
            const Rigidbody* body;
            Shape shape;
            Aabb box;
        };
        std::vector<Live> live;
        for (GameObject* o : objects)
            if (const Collider* c = o ? o->GetComponent<Collider>() : nullptr;
                c && c->isActiveAndEnabled())
                live.push_back({c, c->attachedRigidbody(), c->worldShape(), c->bounds()});
        std::set<Touch> out;
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const Live& a = live[i];
                const Live& b = live[j];
                // Colliders under the same body do not touch each other. The first check matters
                // because two colliders without a body would otherwise compare equal as null.
                if (a.body && a.body == b.body) continue;
                const bool trigger = a.collider->isTrigger || b.collider->isTrigger;
                // Two solids need at least one body between them, while a trigger meets others
                // without one.
                if (!trigger && !a.body && !b.body) continue;
                // The bounds are compared first because they are cheap and rule out most pairs
                // before the exact test.
                if (Overlaps(a.box, b.box) && Overlaps(a.shape, b.shape))
                    out.insert(MakeTouch(a.collider->gameObject().name(),
                                         b.collider->gameObject().name(), trigger));
            }
        return out;
    }

    // Applies what a step said to `heard`; returns the number of stays.
    std::size_t Hear(const Lines& log) {
        std::size_t stays = 0;
        for (const std::string& line : log) {
            const auto dot = line.find('.');
            const auto open = line.find('(');
            // Splits a line at its first dot and bracket: "12.enter(7)" gives the event "enter"
            // and the names "12" and "7". This relies on names without dots or brackets, which the
            // numbers are.
            const std::string event = line.substr(dot + 1, open - dot - 1);
            const Touch touch =
                MakeTouch(line.substr(0, dot), line.substr(open + 1, line.size() - open - 2),
                          event == "enter" || event == "stay" || event == "exit");
            // The line from the other side repeats the same entry, so inserting or erasing it a
            // second time changes nothing.
            if (event == "enter" || event == "hit") heard.insert(touch);
            if (event == "exit" || event == "part") heard.erase(touch);
            if (event == "stay") {
                // A stay for a contact that was not entered, or that has already ended, is an
                // error.
                EXPECT_TRUE(heard.count(touch)) << line;
                ++stays;
            }
        }
        return stays;
    }
};

}  // namespace

TEST(StillColliders, FindExactlyTheContactsOfTestingEveryPairWhileAFewChangeEachStep) {
    // The small cells are finer than most colliders, which then cover several, while the large
    // ones hold many small colliders at once. The contacts must not depend on the choice.
    for (float cellSize : {0.5f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << "cell size " << cellSize);
        PhysicsTestScene t(cellSize);
        Model model(t);
        for (int i = 0; i < 4; ++i) {
            GameObject& carrier = t.Object("carrier", Vec3(i * 10.0f - 15.0f, 0, 0));
            // Two of the four carriers have a body, so moving under a carrier may or may not
            // change which body a collider belongs to.
            if (i % 2 == 0) carrier.AddComponent<Rigidbody>();
            model.carriers.push_back(&carrier);
        }
        for (int i = 0; i < 300; ++i)
            model.Add();
        std::set<Touch> before;
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const int changes = step % 20 == 19 ? 120 : 6;  // now and then a great many
            // The names excuse missing stays for one step, so they are cleared before the changes
            // of the next.
            model.silenced.clear();
            // The first step runs without changes, so the initial contacts are heard as plain
            // enters.
            for (int i = 0; step > 0 && i < changes; ++i)
                model.Change();
            model.Walk(step);
            const Lines log = t.Step();
            const std::set<Touch> expected = model.Expected();
            const std::size_t stays = model.Hear(log);
            // Stops at the first difference, because `heard` is carried on and one missed event
            // would make the later steps fail as well.
            ASSERT_EQ(model.heard, expected);
            EXPECT_EQ(t.world.contactCount(), expected.size());
            std::size_t lasted = 0;
            // Counts trigger contacts present both before and after the step whose two objects
            // were not silenced. A pair that changed its kind has a different entry in `before`
            // and so does not count.
            for (const Touch& touch : expected)
                lasted += std::get<2>(touch) && before.count(touch) &&
                          !model.silenced.count(std::get<0>(touch)) &&
                          !model.silenced.count(std::get<1>(touch));
            // Both objects record, so a contact that lasted brings two stays.
            EXPECT_EQ(stays, 2 * lasted);
            before = expected;
        }
    }
}
