/*
 * Steps a small scene of sphere and box colliders and checks which contact callbacks its listeners
 * hear, line by line and in order. A test places objects, calls Step to run one or more physics
 * steps and compares the returned lines, where "zone.enter(ball)" means that the zone heard the
 * ball come in. The listeners share the scene's log and a Step returns just the lines written
 * since the last one, so adding or dropping a Step shifts what later checks see. The expected
 * contacts follow from plain geometry: two spheres touch while their centres are closer than the
 * sum of their radii.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace physics_test;

// The radii add up to 1.5, so the ball is clear of the zone at x = 5, inside it at 1.2 and clear
// again at 1.6.
TEST(TriggerContact, EnterOnceThenStayEachStepThenExitToBothSides) {
    PhysicsTestScene t;
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& ball = t.Ball("ball", Vec3(5, 0, 0), 0.5f);

    EXPECT_EQ(t.Step(), Lines{});
    ball.transform().SetLocalPosition(Vec3(1.2f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    // Step(2) returns the lines of both steps joined, so the pair of stays appears twice.
    EXPECT_EQ(t.Step(2),
              (Lines{"zone.stay(ball)", "ball.stay(zone)", "zone.stay(ball)", "ball.stay(zone)"}));
    ball.transform().SetLocalPosition(Vec3(1.6f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.exit(ball)", "ball.exit(zone)"}));
    EXPECT_EQ(t.Step(), Lines{});
    // The exit must also drop the stored contact; silence alone would not show that.
    EXPECT_EQ(t.world.contactCount(), 0u);
}

// The centres are 1 apart and the radii add up to 2. Two triggers still make one contact with one
// callback per side, not a second pair of lines for the second trigger.
TEST(TriggerContact, TriggerAgainstTriggerIsATriggerContact) {
    PhysicsTestScene t;
    t.Ball("a", Vec3(0.0f), 1.0f, true);
    t.Ball("b", Vec3(1, 0, 0), 1.0f, true);
    EXPECT_EQ(t.Step(), (Lines{"a.enter(b)", "b.enter(a)"}));
}

// The three small balls are at least 0.7 apart, more than their joint 0.4, so they meet only the
// zone, each at distance 0.5 against a reach of 1.2. Within a pair the side registered earlier
// hears first: c before the zone, but the zone before a and b.
TEST(TriggerContact, PairsComeInRegistrationOrderNotHierarchyOrPosition) {
    PhysicsTestScene t;
    GameObject& a = t.Object("a", Vec3(0.5f, 0, 0));
    GameObject& b = t.Object("b", Vec3(-0.5f, 0, 0));
    GameObject& c = t.Object("c", Vec3(0, 0, 0.5f));
    GameObject& zone = t.Object("zone");
    // Registration order c, zone, a, b: hierarchy order would put a first.
    for (GameObject* o : {&c, &zone, &a, &b}) {
        // Adding the collider is what registers an object, so the colliders must be added in this
        // loop and not where the objects are made.
        auto& sphere = o->AddComponent<SphereCollider>();
        sphere.radius = o == &zone ? 1.0f : 0.2f;
        sphere.isTrigger = o == &zone;
        o->AddComponent<Recorder>(t.log);
    }
    EXPECT_EQ(t.Step(), (Lines{"c.enter(zone)", "zone.enter(c)", "zone.enter(a)", "a.enter(zone)",
                               "zone.enter(b)", "b.enter(zone)"}));
}

TEST(TriggerContact, EveryEnabledListenerOnTheObjectHearsInComponentOrder) {
    PhysicsTestScene t;
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& ball = t.Ball("ball", Vec3(0.5f, 0, 0), 0.5f);
    ball.AddComponent<Recorder>(t.log, "#2");
    auto& off = ball.AddComponent<Recorder>(t.log, "#off");
    off.SetEnabled(false);
    // The child has a listener but no collider. A contact belongs to the object that carries the
    // collider and is not passed down to its children.
    GameObject& child = t.Object("child", Vec3(0.0f), &ball);
    child.AddComponent<Recorder>(t.log);

    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)", "ball#2.enter(zone)"}))
        << "not the disabled listener, not the child object";

    // Listeners come and go while the contact lasts.
    off.SetEnabled(true);
    // Index 1 is the "#2" listener, as the list runs in the order of adding. With it gone and
    // "#late" added at the end, the order is plain, "#off", "#late". The last two hear a stay
    // without having heard the enter.
    t.scene.Destroy(*ball.GetComponents<Recorder>()[1]);
    ball.AddComponent<Recorder>(t.log, "#late");
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(ball)", "ball.stay(zone)", "ball#off.stay(zone)",
                               "ball#late.stay(zone)"}));
}

namespace {

// Ways a side of a contact can stop being there, and how it comes back (if it can).
struct Leaving {
    const char* name;
    bool zoneSide;  // act on the trigger rather than on the plain ball
    std::function<void(Scene&, GameObject&)> leave;
    std::function<void(GameObject&)> comeBack;
    Lines afterLeaving;  // the two steps after `leave`
};

}  // namespace

// Each case runs in a fresh scene: two steps establish the contact, `leave` acts on one side
// without moving it, and two more steps must show no exit. This differs from moving apart, where
// both sides hear one. Where a side can return, the contact starts over with an enter, not a stay.
TEST(TriggerContact, LeavingWithoutMovingEndsContactsSilentlyAndComingBackEntersAgain) {
    auto destroy = [](Scene& s, GameObject& o) { s.Destroy(o); };
    auto disable = [](Scene&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); };
    auto enable = [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(true); };
    const std::vector<Leaving> cases = {
        {"destroy object", false, destroy, nullptr, {}},
        {"destroy trigger object", true, destroy, nullptr, {}},
        {"destroy collider",
         false,
         [](Scene& s, GameObject& o) { s.Destroy(*o.GetComponent<Collider>()); },
         nullptr,
         {}},
        {"deactivate object",
         false,
         [](Scene&, GameObject& o) { o.SetActive(false); },
         [](GameObject& o) { o.SetActive(true); },
         {}},
        {"deactivate parent",
         false,
         [](Scene&, GameObject& o) { o.parent()->SetActive(false); },
         [](GameObject& o) { o.parent()->SetActive(true); },
         {}},
        {"disable collider", false, disable, enable, {}},
        {"disable trigger", true, disable, enable, {}},
        {"disable and enable between steps",
         false,
         [](Scene&, GameObject& o) {
             // Both switches happen before the next step, so no step sees the collider disabled.
             // The contact still ends: the next step reports an enter again, with no exit before
             // it, and the stay follows one step later.
             o.GetComponent<Collider>()->SetEnabled(false);
             o.GetComponent<Collider>()->SetEnabled(true);
         },
         nullptr,
         {"zone.enter(ball)", "ball.enter(zone)", "zone.stay(ball)", "ball.stay(zone)"}},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene t;
        GameObject& zone = t.Ball("zone", Vec3(0.0f), 1.0f, true);
        GameObject& holder = t.Object("holder");
        GameObject& ball = t.Ball("ball", Vec3(0.5f, 0, 0), 0.5f);
        // The "deactivate parent" case calls parent() on the ball, so the ball needs a parent in
        // every run.
        ball.SetParent(&holder);
        GameObject& target = c.zoneSide ? zone : ball;
        ASSERT_EQ(t.Step(2), (Lines{"zone.enter(ball)", "ball.enter(zone)", "zone.stay(ball)",
                                    "ball.stay(zone)"}));

        c.leave(t.scene, target);
        EXPECT_EQ(t.Step(2), c.afterLeaving);
        // The destroy cases have no way back, and `target` may refer to a destroyed object by now,
        // so it must not be touched past this point.
        if (!c.comeBack) continue;
        c.comeBack(target);
        EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    }
}

TEST(TriggerContact, CallbacksMayDestroyOrSwitchOffWhileContactsAreDelivered) {
    PhysicsTestScene t;
    GameObject& zone = t.Ball("zone", Vec3(0.0f), 1.0f, true);
    t.Ball("doomed", Vec3(0.5f, 0, 0), 0.3f);
    GameObject& shy = t.Ball("shy", Vec3(-0.5f, 0, 0), 0.3f);
    t.Ball("calm", Vec3(0, 0, 0.5f), 0.3f);

    // The zone destroys whatever it meets first; `shy` switches its own collider off at its
    // first stay; a new collider made during delivery joins at the next step.
    bool destroyed = false;
    // The flag limits the destruction to the first enter. Without it the zone would also destroy
    // "shy", "calm" and "late" as they came in, and would make another ball each time.
    zone.GetComponent<Recorder>()->hook = [&](const std::string& event, Collider& other) {
        if (event == "enter" && !destroyed) {
            destroyed = true;
            t.scene.Destroy(other.gameObject());
            t.Ball("late", Vec3(0, 0, -0.5f), 0.3f);
        }
    };
    shy.GetComponent<Recorder>()->hook = [&](const std::string& event, Collider&) {
        if (event == "stay") shy.GetComponent<Collider>()->SetEnabled(false);
    };

    // The zone hears of "doomed" first and destroys it inside that callback, so
    // "doomed.enter(zone)" is missing. The pairs after it are delivered as usual, and "late", made
    // in the same callback, is not part of this step.
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(doomed)", "zone.enter(shy)", "shy.enter(zone)",
                               "zone.enter(calm)", "calm.enter(zone)"}))
        << "the destroyed side hears nothing more";
    // "shy" switches itself off in the second line, after the zone has already heard its stay, so
    // this step still shows both sides. The effect is seen in the next step, where the pair is
    // missing.
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(shy)", "shy.stay(zone)", "zone.stay(calm)",
                               "calm.stay(zone)", "zone.enter(late)", "late.enter(zone)"}));
    EXPECT_EQ(t.Step(),
              (Lines{"zone.stay(calm)", "calm.stay(zone)", "zone.stay(late)", "late.stay(zone)"}))
        << "no exit for the collider switched off in its callback";
}

// At scale 1 or 2 the ball, 0.2 away, would be well inside the zone, so the silence comes from the
// zero scale alone. Shrinking to nothing during a contact counts as moving apart and gives an
// exit, unlike disabling or destroying a side.
TEST(TriggerContact, ShapeScaledToNothingTouchesNothing) {
    PhysicsTestScene t;
    GameObject& zone = t.Ball("zone", Vec3(0.0f), 0.5f, true);
    GameObject& ball = t.Ball("ball", Vec3(0.2f, 0, 0), 0.5f);
    zone.transform().SetLocalScale(Vec3(0.0f));
    EXPECT_EQ(t.Step(), Lines{});
    zone.transform().SetLocalScale(Vec3(2.0f));
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    zone.transform().SetLocalScale(Vec3(0.0f));
    EXPECT_EQ(t.Step(), (Lines{"zone.exit(ball)", "ball.exit(zone)"}));
    // The zone's centre lies within the queried sphere, yet its collider is left out: a shape of
    // zero scale is not found by queries either.
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 1.0f),
              std::vector<Collider*>{ball.GetComponent<Collider>()});
}

// Contacts must be worked out from the current world shape, not only when an object's own
// transform changes. The ball starts at world x = 5 through its parent, and the box at z = 4
// starts clear of the zone.
TEST(TriggerContact, ShapesFollowAMovedParentAndChangedFieldsOfAnUnmovedCollider) {
    PhysicsTestScene t;
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& carrier = t.Object("carrier", Vec3(5, 0, 0));
    GameObject& ball = t.Object("ball", Vec3(0.0f), &carrier);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    ball.AddComponent<Recorder>(t.log);
    GameObject& box = t.Object("box", Vec3(0, 0, 4));
    auto& solid = box.AddComponent<BoxCollider>();
    box.AddComponent<Recorder>(t.log);
    ASSERT_EQ(t.Step(), Lines{});

    carrier.transform().SetLocalPosition(Vec3(1.2f, 0, 0));  // only the parent moves
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    // The ball is 1.2 from the zone's centre. The reach was 1.5 with radius 0.5 and is now 1.1, so
    // they part.
    sphere.radius = 0.1f;  // the same place, a smaller shape
    EXPECT_EQ(t.Step(), (Lines{"zone.exit(ball)", "ball.exit(zone)"}));
    // The offset puts the sphere's centre at 1.2 - 0.5 = 0.7, back within the reach of 1.1.
    sphere.center = Vec3(-0.5f, 0, 0);
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));

    // Half of 7 is 3.5, so the box now spans z from 0.5 to 7.5 and enters the zone, which ends at
    // z = 1.
    solid.size = Vec3(1, 1, 7);  // reaches the zone without moving
    EXPECT_EQ(t.Step(),
              (Lines{"zone.stay(ball)", "ball.stay(zone)", "zone.enter(box)", "box.enter(zone)"}));
    // The two hits are the zone and the box. The ball's sphere sits at x = 0.7 with radius 0.1,
    // too far from the queried point, so the query must also use the changed fields.
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0, 0, 0.8f), 0.1f).size(), 2u);
}

namespace {

// Carries no data: its presence on an object is the whole message, read by Picky through
// GetComponent.
struct Prey : Component {};

// Hears every contact, but wants the stays of prey only.
class Picky : public Recorder {
  public:
    using Recorder::Recorder;
    bool WantsStaysFrom(const Collider& other) const override {
        return other.gameObject().GetComponent<Prey>() != nullptr;
    }
};

// A trigger zone with a listener of kind L round a ball: their contact begins on the next step.
template <class L = Picky>
GameObject& BallInZone(PhysicsTestScene& t) {
    GameObject& zone = t.Object("zone");
    auto& sphere = zone.AddComponent<SphereCollider>();
    sphere.radius = 1.0f;
    sphere.isTrigger = true;
    zone.AddComponent<L>(t.log);
    GameObject& ball = t.Object("ball", Vec3(0.5f, 0, 0));
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    return ball;
}

}  // namespace

// A stay is delivered to both sides or to neither. In the last case the zone does not want the
// ball's stays, but the ball's plain Recorder does, so both sides log them.
TEST(TriggerContact, StaysGoToBothSidesWhileEitherWantsThemAndEnterAndExitAlways) {
    struct Case {
        const char* name;
        bool ballListens;
        bool prey;
        bool moving;
        Lines stays;  // of the two steps after the enter
    };
    const Lines none;
    const Lines both{"zone.stay(ball)", "ball.stay(zone)", "zone.stay(ball)", "ball.stay(zone)"};
    const Lines zoneOnly{"zone.stay(ball)", "zone.stay(ball)"};
    const Case cases[] = {
        {"unwanted, still", false, false, false, none},
        {"unwanted, moving", false, false, true, none},
        {"prey, still", false, true, false, zoneOnly},
        {"prey, moving", false, true, true, zoneOnly},
        {"the other side wants them", true, false, true, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene t;
        GameObject& ball = BallInZone(t);
        if (c.ballListens) ball.AddComponent<Recorder>(t.log);
        if (c.prey) ball.AddComponent<Prey>();

        Lines enter{"zone.enter(ball)"};
        if (c.ballListens) enter.push_back("ball.enter(zone)");
        EXPECT_EQ(t.Step(), enter);
        Lines stays;
        for (int step = 0; step < 2; ++step) {
            // The ball only shifts to z = 0.1 and then 0.2, far inside the reach of 1.5, so moving
            // must not change which stays are heard.
            if (c.moving) ball.transform().SetLocalPosition(Vec3(0.5f, 0, 0.1f * (step + 1)));
            for (const std::string& line : t.Step())
                stays.push_back(line);
        }
        EXPECT_EQ(stays, c.stays);
        // Even in the cases without stays the contact was still tracked, so leaving must report an
        // exit.
        ball.transform().SetLocalPosition(Vec3(5, 0, 0));
        Lines exit{"zone.exit(ball)"};
        if (c.ballListens) exit.push_back("ball.exit(zone)");
        EXPECT_EQ(t.Step(), exit);
    }
}

TEST(TriggerContact, AComponentThatComesMidContactCanMakeItsStaysWanted) {
    PhysicsTestScene t;
    GameObject& ball = BallInZone(t);
    EXPECT_EQ(t.Step(2), Lines{"zone.enter(ball)"});

    Prey& prey = ball.AddComponent<Prey>();
    EXPECT_EQ(t.Step(), Lines{"zone.stay(ball)"});
    t.scene.Destroy(prey);
    // The lines of the step right after the removal are not checked; only the following step has
    // to be silent.
    t.Step();
    EXPECT_EQ(t.Step(), Lines{}) << "gone again, so are its stays";
}

namespace {

// Wants stays while its switch is on, asked anew at every stay.
class Switched : public Recorder {
  public:
    using Recorder::Recorder;
    bool on = false;
    bool WantsStays() const override { return on; }
};

}  // namespace

TEST(TriggerContact, StaysThatNoListenerWantsNowArePassedByUntilOneDoes) {
    PhysicsTestScene t;
    GameObject& ball = BallInZone<Switched>(t);
    // The lookup must come before the ball gets its own Switched: while the zone's is the only one
    // in the scene, the result is certain.
    auto& zoneSwitch = *t.scene.FindObjectOfType<Switched>();
    auto& ballSwitch = ball.AddComponent<Switched>(t.log);

    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    EXPECT_EQ(t.Step(2), Lines{});
    // No component came or went: only asking at every stay hears the change.
    zoneSwitch.on = true;
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(ball)", "ball.stay(zone)"}));
    zoneSwitch.on = false;
    ballSwitch.on = true;
    // The ball stays well inside, so this also covers a moving contact whose wish for stays has
    // passed from the zone to the ball.
    ball.transform().SetLocalPosition(Vec3(0.6f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(ball)", "ball.stay(zone)"}));
    ballSwitch.on = false;
    EXPECT_EQ(t.Step(), Lines{});
    ball.transform().SetLocalPosition(Vec3(5, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.exit(ball)", "ball.exit(zone)"}));
}

// The flag takes the marker out of contacts on both sides, though it is a trigger overlapping the
// zone and later the ball. It does not hide the marker from OverlapSphere.
TEST(TriggerContact, AColliderThatMakesNoContactsMeetsNothingYetTheSphereQueryFindsIt) {
    PhysicsTestScene t;
    // Set before the collider wakes, as content does.
    t.scene.BeginLoad();
    GameObject& marker = t.Ball("marker", Vec3(0.5f, 0, 0), 1.0f, true);
    marker.GetComponent<SphereCollider>()->makesContacts = false;
    t.scene.EndLoad();
    t.scene.Awaken(marker);
    t.Ball("zone", Vec3(0.0f), 1.0f, true);
    GameObject& ball = t.Ball("ball", Vec3(5, 0, 0), 0.5f);

    EXPECT_EQ(t.Step(), Lines{}) << "the zone overlaps the marker";
    ball.transform().SetLocalPosition(Vec3(0.6f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.enter(ball)", "ball.enter(zone)"}));
    marker.transform().SetLocalPosition(Vec3(0.7f, 0, 0));
    EXPECT_EQ(t.Step(), (Lines{"zone.stay(ball)", "ball.stay(zone)"})) << "nor when it moves";
    // The zone covers the origin too, so the result holds more than the marker; only its first
    // entry is checked.
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 0.1f).front(), marker.GetComponent<Collider>());
}
