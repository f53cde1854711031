/*
 * Checks that a listener component passes physics contacts on to its subscribers, naming the other
 * object each time. The tests move objects by setting their positions, run one fixed step and
 * compare the events of that frame alone. Triggers are expected to report enter, stay and exit on
 * separate frames, while solid collisions report just enter and exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/utils/CollisionListener.h"

using namespace engine;
using Corvel::CollisionListener;

namespace {

using Journal = std::vector<std::string>;

// Subscribes a labelled handler to each of the five events, so one journal shows both the kind of
// event and the order. Event names are used as the listener spells them.
void Record(CollisionListener& listener, Journal& j) {
    // The inner handler outlives this local factory, so it holds the journal reference and the
    // label pointer itself. The labels are string literals and stay valid.
    auto line = [&j](const char* what) {
        return
            [&j, what](GameObject& other) { j.push_back(std::string(what) + " " + other.name()); };
    };
    listener.CollisionEnterEvent.Add(line("collision enter"));
    listener.CollisionExitEvent.Add(line("collision exit"));
    listener.TriggerEnterEvent.Add(line("trigger enter"));
    listener.TriggetrStayEvent.Add(line("trigger stay"));
    listener.TriggetExitEvent.Add(line("trigger exit"));
}

// One fixed step per frame.
Journal StepAndTake(Scene& scene, Journal& j) {
    // The journal is emptied after each step, so an expectation sees the events of one frame and
    // an empty result means that nothing fired.
    scene.Step(Time::kFixedDeltaTime);
    Journal taken = j;
    j.clear();
    return taken;
}

class CollisionListenerTest : public ::testing::Test {
  protected:
    // Physics is added to the scene before a test creates its first collider.
    CollisionListenerTest() { scene.AddModule<PhysicsWorld>(); }
    Scene scene;
    Journal j;
};

}  // namespace

TEST_F(CollisionListenerTest, RelaysTriggerEnterStayExitWithTheOtherObject) {
    GameObject& zone = scene.CreateObject("Zone");
    // Neither object gets a Rigidbody here, so trigger events have to work for plain colliders
    // moved through their transforms.
    zone.AddComponent<SphereCollider>().isTrigger = true;
    Record(zone.AddComponent<CollisionListener>(), j);
    GameObject& walker = scene.CreateObject("Walker");
    walker.AddComponent<SphereCollider>().radius = 0.25f;
    walker.transform().SetPosition({5.0f, 0.0f, 0.0f});

    EXPECT_EQ(StepAndTake(scene, j), Journal{});
    // With radius 0.25 the walker now spans 0.05 to 0.55 along x, inside the zone's reach; at 5 it
    // spanned 4.75 to 5.25.
    walker.transform().SetPosition({0.3f, 0.0f, 0.0f});
    // The frame of entry reports enter without a stay; stays begin on the next frame and stop on
    // the frame of the exit.
    EXPECT_EQ(StepAndTake(scene, j), Journal{"trigger enter Walker"});
    EXPECT_EQ(StepAndTake(scene, j), Journal{"trigger stay Walker"});
    EXPECT_EQ(StepAndTake(scene, j), Journal{"trigger stay Walker"});
    walker.transform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(StepAndTake(scene, j), Journal{"trigger exit Walker"});
    EXPECT_EQ(StepAndTake(scene, j), Journal{});
}

TEST_F(CollisionListenerTest, AStaySubscriberAddedWhileTheContactLastsHearsTheNextStay) {
    GameObject& zone = scene.CreateObject("Zone");
    zone.AddComponent<SphereCollider>().isTrigger = true;
    auto& listener = zone.AddComponent<CollisionListener>();
    GameObject& walker = scene.CreateObject("Walker");
    walker.AddComponent<SphereCollider>().radius = 0.25f;

    // Neither object is given a position, so they overlap from the start. These two frames use up
    // the enter and a first stay while nobody is subscribed.
    EXPECT_EQ(StepAndTake(scene, j), Journal{});
    EXPECT_EQ(StepAndTake(scene, j), Journal{});
    // The listener has to look for subscribers at each stay, not just when the contact begins.
    listener.TriggetrStayEvent.Add(
        [this](GameObject& other) { j.push_back("stay " + other.name()); });
    EXPECT_EQ(StepAndTake(scene, j), Journal{"stay Walker"});
}

TEST_F(CollisionListenerTest, RelaysCollisionEnterAndExitOfSolidBodies) {
    GameObject& body = scene.CreateObject("Body");
    body.AddComponent<SphereCollider>();
    body.AddComponent<Rigidbody>();
    Record(body.AddComponent<CollisionListener>(), j);
    GameObject& wall = scene.CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    // Starts well away, so the first step is free of contact and the later enter can be tied to
    // the move.
    wall.transform().SetPosition({0.0f, 0.0f, 5.0f});

    EXPECT_EQ(StepAndTake(scene, j), Journal{});
    wall.transform().SetPosition({0.0f, 0.0f, 0.75f});
    EXPECT_EQ(StepAndTake(scene, j), Journal{"collision enter Wall"});
    // The empty frame also rules out a repeated enter or an early exit while the wall stays put.
    EXPECT_EQ(StepAndTake(scene, j), Journal{}) << "a collision has no stay event";
    wall.transform().SetPosition({0.0f, 0.0f, 5.0f});
    EXPECT_EQ(StepAndTake(scene, j), Journal{"collision exit Wall"});
}

TEST_F(CollisionListenerTest, EachSideHearsTheOther) {
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<SphereCollider>().isTrigger = true;
    auto& listenerA = a.AddComponent<CollisionListener>();
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<SphereCollider>().isTrigger = true;
    auto& listenerB = b.AddComponent<CollisionListener>();

    // Separate journals keep the test independent of which side is told first.
    Journal heardByA, heardByB;
    listenerA.TriggerEnterEvent.Add([&](GameObject& other) { heardByA.push_back(other.name()); });
    listenerB.TriggerEnterEvent.Add([&](GameObject& other) { heardByB.push_back(other.name()); });
    scene.Step(Time::kFixedDeltaTime);
    EXPECT_EQ(heardByA, Journal{"B"});
    EXPECT_EQ(heardByB, Journal{"A"});
}
