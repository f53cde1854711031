/*
 * Queries the physics world for the colliders that reach into a sphere, with and without an object
 * name, and compares the results with hand-placed scenes. The queries read the scene as it stands
 * at the call, so most changes here are followed by a query with no step in between. Expected
 * lists are compared in order, which pins the result to the order in which colliders were
 * registered. The last test runs one change per fresh scene between two queries for the same name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

using namespace physics_test;

TEST(OverlapSphere, ListsActiveCollidersTriggersIncludedInRegistrationOrder) {
    PhysicsTestScene t;
    // Hierarchy order and distance both differ from the registration order far, zone, near, box.
    GameObject& near = t.Object("near", Vec3(0.5f, 0, 0));
    GameObject& far = t.Object("far", Vec3(2.5f, 0, 0));
    GameObject& zone = t.Object("zone", Vec3(0, 0, 1));
    GameObject& box = t.Object("box", Vec3(0, 0, -2.2f));
    // The order of the AddComponent calls from here on is what the expected lists follow, not the
    // order in which the objects were created.
    Collider& farC = far.AddComponent<SphereCollider>();
    auto& zoneC = zone.AddComponent<SphereCollider>();
    zoneC.isTrigger = true;
    Collider& nearC = near.AddComponent<CapsuleCollider>();
    Collider& boxC = box.AddComponent<BoxCollider>();
    // Its nearest point is 3.5 from the origin, beyond the widest query of 2.
    t.Ball("outside", Vec3(4, 0, 0), 0.5f);
    // This ball and the next two sit right at the query centre, so distance cannot keep them out;
    // being disabled, inactive or marked for destruction must.
    GameObject& off = t.Ball("off", Vec3(0.0f), 0.5f);
    off.GetComponent<Collider>()->SetEnabled(false);
    GameObject& hidden = t.Ball("hidden", Vec3(0.0f), 0.5f);
    hidden.SetActive(false);
    GameObject& doomed = t.Ball("doomed", Vec3(0.0f), 0.5f);
    t.scene.Destroy(doomed);

    // The far sphere spans x = 2 to 3, so it meets the query of radius 2 in a single point, and
    // touching counts as a hit.
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 2.0f),
              (std::vector<Collider*>{&farC, &zoneC, &nearC, &boxC}))
        << "far only touches";
    // The zone begins at a distance of 0.5 and near reaches the centre, but the box face is 1.7
    // away and far begins at 2.
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 1.0f), (std::vector<Collider*>{&zoneC, &nearC}));
    // A negative radius finds nothing, even with colliders around the centre.
    EXPECT_TRUE(t.world.OverlapSphere(Vec3(0.0f), -1.0f).empty());

    // Switching off and on keeps the place; moving is seen at once, without a fixed step.
    farC.SetEnabled(false);
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 2.0f),
              (std::vector<Collider*>{&zoneC, &nearC, &boxC}));
    farC.SetEnabled(true);
    box.transform().SetLocalPosition(Vec3(0, 0, -5));
    EXPECT_EQ(t.world.OverlapSphere(Vec3(0.0f), 2.0f),
              (std::vector<Collider*>{&farC, &zoneC, &nearC}));
}

TEST(OverlapSphere, ByNameListsOnlyThatNameAndSeesAMoveAtOnce) {
    PhysicsTestScene t;
    Collider& hotNear = *t.Ball("hot", Vec3(0.5f, 0, 0), 0.5f).GetComponent<Collider>();
    Collider& cold = *t.Ball("cold", Vec3(0.0f), 0.5f).GetComponent<Collider>();
    t.Ball("hot ", Vec3(0.0f), 0.5f);  // a longer name that starts the same
    GameObject& hotFar = t.Ball("hot", Vec3(5, 0, 0), 0.5f);
    // These two carry the right name and lie at the centre, so they would show up if the name
    // search skipped the enabled or active check.
    t.Ball("hot", Vec3(0.0f), 0.5f).GetComponent<Collider>()->SetEnabled(false);
    t.Ball("hot", Vec3(0.0f), 0.5f).SetActive(false);
    t.Step();
    // Moved after the last step: its shape is worked out anew for the query.
    hotFar.transform().SetLocalPosition(Vec3(-0.5f, 0, 0));
    Collider& hotMoved = *hotFar.GetComponent<Collider>();

    struct Case {
        Vec3 centre;
        float radius;
        const char* name;
        std::vector<Collider*> found;
    };
    // The small query at x = 1 touches the ball at 0.5 and misses the moved one; the query at x =
    // 5 covers the place the moved ball has left. The name "ho" shows that a beginning of a name
    // is not enough.
    const Case cases[] = {
        {Vec3(0.0f), 1.0f, "hot", {&hotNear, &hotMoved}},
        {Vec3(1.0f, 0, 0), 0.1f, "hot", {&hotNear}},
        {Vec3(5, 0, 0), 1.0f, "hot", {}},
        {Vec3(0.0f), -1.0f, "hot", {}},
        {Vec3(0.0f), 1.0f, "ho", {}},
        {Vec3(0.0f), 1.0f, "cold", {&cold}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.world.OverlapSphere(c.centre, c.radius, c.name), c.found);
    }
}

TEST(OverlapSphere, ByNameSeesCollidersComeGoAndObjectsRenamedBetweenQueries) {
    struct Case {
        const char* name;
        std::function<void(PhysicsTestScene&, GameObject& hot, GameObject& cold)> change;
        std::vector<std::string> found;  // objects found by name "hot" afterwards
    };
    const Case cases[] = {
        {"nothing", [](PhysicsTestScene&, GameObject&, GameObject&) {}, {"hot"}},
        {"renamed to it",
         [](PhysicsTestScene&, GameObject&, GameObject& cold) { cold.SetName("hot"); },
         {"hot", "hot"}},
        {"renamed away",
         [](PhysicsTestScene&, GameObject& hot, GameObject&) { hot.SetName("cold"); },
         {}},
        {"one more",
         [](PhysicsTestScene& t, GameObject&, GameObject&) { t.Ball("hot", Vec3(0.0f), 0.5f); },
         {"hot", "hot"}},
        {"destroyed, its slot taken by another name",
         [](PhysicsTestScene& t, GameObject& hot, GameObject&) {
             // The step lets the destroyed object go before the next ball is added, so the
             // newcomer can take over what it left behind.
             t.scene.Destroy(hot);
             t.Step();
             t.Ball("warm", Vec3(0.0f), 0.5f);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene t;
        GameObject& hot = t.Ball("hot", Vec3(0.0f), 0.5f);
        GameObject& cold = t.Ball("cold", Vec3(0.0f), 0.5f);
        // Asking once before the change gives the world a chance to remember the answer, so that a
        // stale one would show in the second query.
        ASSERT_EQ(t.world.OverlapSphere(Vec3(0.0f), 1.0f, "hot").size(), 1u);
        c.change(t, hot, cold);
        std::vector<std::string> found;
        for (const Collider* collider : t.world.OverlapSphere(Vec3(0.0f), 1.0f, "hot"))
            found.push_back(collider->gameObject().name());
        EXPECT_EQ(found, c.found);
    }
}
