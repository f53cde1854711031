/*
 * Copies live object trees with Resources::Instantiate and checks where each reference in the copy
 * leads. References to something inside the tree must move to the matching part of the copy, while
 * those leading outside keep their target; records are copied once each, so sharing inside the
 * tree is kept. A failed copy must leave the scene as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestTypes.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace content_test;

namespace {

class Cloning : public ::testing::Test {
  protected:
    // resources takes the registry while it is still empty; the types are added in the body,
    // before a test loads anything.
    Cloning() : resources(reg, LK_SOURCE_DIR "/tests/engine/content/data") {
        RegisterTestTypes(reg);
    }

    // Must stay above resources: members are built in the order they are declared, and resources
    // is given this registry.
    TypeRegistry reg;
    Resources resources;
    Scene scene;
};

}  // namespace

TEST_F(Cloning, InternalReferencesFollowTheCopyAndExternalOnesStay) {
    GameObject& outside = scene.CreateObject("Outside");
    auto& outsideMover = outside.AddComponent<Mover>();
    GameObject& world = scene.CreateObject("World");
    GameObject& tower = resources.Instantiate(scene, "Prefabs/Tower", &world);
    GameObject& top = *tower.FindChild("Top");
    GameObject& lamp = *top.FindChild("Lamp");
    auto& light = *tower.GetComponent<Lighthouse>();
    auto& topMover = *top.GetComponent<Mover>();
    // From here on the live tower is changed so that it differs from its template file. The copy
    // must show these changes, which proves that it was made from the objects and not from the
    // file.
    topMover.buddy = &outsideMover;
    // One waypoint inside the tree and one outside, so a single list needs both treatments.
    topMover.waypoints = {&lamp, &outside};
    topMover.speed = 9;
    // A second component sharing the lighthouse's record.
    top.AddComponent<Building>().holder = light.holder;
    lamp.SetActive(false);
    topMover.SetEnabled(false);
    tower.transform().SetLocalPosition(Vec3(4, 0, 1));

    // This overload takes an object to copy, where the call above took the name of a template.
    GameObject& copy = resources.Instantiate(scene, tower, &world);
    ASSERT_NE(&copy, &tower);
    GameObject* copyTop = copy.FindChild("Top");
    ASSERT_NE(copyTop, nullptr);
    GameObject* copyLamp = copyTop->FindChild("Lamp");
    auto* copyLight = copy.GetComponent<Lighthouse>();
    auto* copyMover = copyTop->GetComponent<Mover>();
    ASSERT_TRUE(copyLamp && copyLight && copyMover);

    EXPECT_EQ(copy.parent(), &world);
    EXPECT_EQ(copy.name(), "Tower");
    EXPECT_EQ(copy.transform().localPosition(), Vec3(4, 0, 1));
    // This scale was not set in the test; it comes from the template by way of the original.
    EXPECT_EQ(copy.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(copyTop->transform().localPosition(), Vec3(0, 3, 0));
    EXPECT_FALSE(copyLamp->activeSelf());
    EXPECT_FALSE(copyMover->enabled());

    EXPECT_EQ(copyLight->Level, 1);
    EXPECT_EQ(copyMover->speed, 9.0f);
    EXPECT_EQ(copyLight->mover.get(), copyMover) << "internal component reference re-pointed";
    EXPECT_EQ(copyMover->target.get(), &copy) << "internal object reference re-pointed";
    EXPECT_EQ(copyMover->buddy.get(), &outsideMover) << "external reference kept";
    ASSERT_EQ(copyMover->waypoints.size(), 2u);
    EXPECT_EQ(copyMover->waypoints[0].get(), copyLamp);
    EXPECT_EQ(copyMover->waypoints[1].get(), &outside);

    ASSERT_TRUE(copyLight->holder);
    EXPECT_NE(copyLight->holder, light.holder)
        << "records are copied, not shared with the original";
    EXPECT_EQ(copyTop->GetComponent<Building>()->holder, copyLight->holder)
        << "records shared inside the tree stay shared in the copy";
    EXPECT_EQ(copyLight->holder->Level, 2);
    EXPECT_EQ(copyLight->holder->Steps.at(0).Visual.get(), copyLamp)
        << "a reference inside a record is re-pointed too";
    EXPECT_EQ(light.holder->Steps.at(0).Visual.get(), &lamp) << "the original is untouched";
    EXPECT_EQ(copyMover->speedSeenInAwake, 9.0f) << "the copy wakes with its fields in place";
}

TEST_F(Cloning, UnregisteredComponentIsAnErrorAndLeavesNothingBehind) {
    GameObject& original = scene.CreateObject("Original");
    original.AddComponent<Mover>();
    // The type that cannot be copied sits on a child, below a root whose Mover can be, so the
    // error concerns a part deeper in the tree.
    scene.CreateObject("Child", &original).AddComponent<Stray>();
    const std::size_t before = scene.objectCount();
    EXPECT_THROW(resources.Instantiate(scene, original), std::logic_error);
    // Lets the scene run a step before counting, so removals put off until then are done.
    scene.Step(0.02f);
    EXPECT_EQ(scene.objectCount(), before);
    // The error must also end the loading state, not only remove the objects.
    EXPECT_FALSE(scene.loading());
}
