/*
 * Drives two recorded balls together, holds them there and pulls them apart, comparing the
 * callbacks logged in each step with the lists expected for their trigger flags and bodies. A
 * table supplies the combinations, and Dress applies one side's settings to a ball before the
 * first step runs. A second scene puts several colliders on one object or under one body and
 * checks that they stay silent among themselves yet still report an outsider.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

struct Side {
    bool trigger = false;
    bool body = false;
    bool kinematic = false;
    bool bodyDisabled = false;
};

void Dress(GameObject& o, const Side& side) {
    // The collider has to exist already, since the pointer is used unchecked; Ball adds one before
    // this is called.
    o.GetComponent<Collider>()->isTrigger = side.trigger;
    // Without a body the kinematic and bodyDisabled settings have nothing to act on, so they are
    // ignored.
    if (!side.body) return;
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = side.kinematic;
    if (side.bodyDisabled) body.SetEnabled(false);
}

}  // namespace

TEST(CollisionContact, KindOfContactFollowsTriggerFlagsAndBodies) {
    const Lines triggerMeet = {"a.enter(b)", "b.enter(a)"};
    const Lines triggerStay = {"a.stay(b)", "b.stay(a)"};
    const Lines triggerPart = {"a.exit(b)", "b.exit(a)"};
    const Lines solidMeet = {"a.hit(b)", "b.hit(a)"};
    const Lines solidPart = {"a.part(b)", "b.part(a)"};
    struct Case {
        const char* name;
        Side a, b;
        Lines meet, stay, part;
    };
    // A solid pair has an empty stay list because a lasting solid contact logs nothing, while a
    // trigger pair logs a line from both sides.
    const std::vector<Case> cases = {
        {"two solids without a body", {}, {}, {}, {}, {}},
        {"solid with a body and a plain solid", {.body = true}, {}, solidMeet, {}, solidPart},
        {"two bodies", {.body = true}, {.body = true}, solidMeet, {}, solidPart},
        {"kinematic body", {}, {.body = true, .kinematic = true}, solidMeet, {}, solidPart},
        {"disabled body counts as none", {.body = true, .bodyDisabled = true}, {}, {}, {}, {}},
        {"trigger and body",
         {.trigger = true},
         {.body = true},
         triggerMeet,
         triggerStay,
         triggerPart},
        {"trigger and trigger",
         {.trigger = true},
         {.trigger = true},
         triggerMeet,
         triggerStay,
         triggerPart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene t;
        GameObject& a = t.Ball("a", Vec3(0.0f), 1.0f);
        // Two radii of 1 with centres 3 apart leave a gap of 1; at 1.5 the balls overlap by 0.5.
        GameObject& b = t.Ball("b", Vec3(3, 0, 0), 1.0f);
        Dress(a, c.a);
        Dress(b, c.b);
        EXPECT_EQ(t.Step(), Lines{});
        b.transform().SetLocalPosition(Vec3(1.5f, 0, 0));
        EXPECT_EQ(t.Step(), c.meet);
        // Nothing moved since the last step, so this one shows a contact that merely lasts.
        EXPECT_EQ(t.Step(), c.stay);
        b.transform().SetLocalPosition(Vec3(3, 0, 0));
        EXPECT_EQ(t.Step(), c.part);
    }
}

TEST(CollisionContact, PartsOfOneObjectOrOneBodyNeverTouchEachOtherButTouchOthers) {
    PhysicsTestScene t;
    // A gate without a body: its solid frame and its trigger zone share the object.
    GameObject& gate = t.Object("gate", Vec3(20, 0, 0));
    gate.AddComponent<BoxCollider>();
    gate.AddComponent<SphereCollider>().isTrigger = true;
    gate.AddComponent<Recorder>(t.log);
    GameObject& player = t.Object("player");
    player.AddComponent<Rigidbody>();
    player.AddComponent<CapsuleCollider>();
    player.AddComponent<Recorder>(t.log);
    // A trigger on the same object and a solid child share the body.
    player.AddComponent<SphereCollider>().isTrigger = true;
    GameObject& hand = t.Object("hand", Vec3(0.3f, 1, 0), &player);
    hand.AddComponent<BoxCollider>();
    hand.AddComponent<Recorder>(t.log);
    EXPECT_EQ(t.Step(), Lines{});

    GameObject& rock = t.Object("rock", Vec3(1.2f, 1, 0));
    rock.AddComponent<BoxCollider>();
    rock.AddComponent<Recorder>(t.log);
    // The rock (from x = 0.7) stays clear of the capsule and the trigger (radius 0.5) but meets
    // the hand's box (to x = 0.8), which is solid through its parent's body.
    EXPECT_EQ(t.Step(), (Lines{"hand.hit(rock)", "rock.hit(hand)"}));
}
