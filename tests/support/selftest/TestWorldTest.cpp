#include <gtest/gtest.h>

#include "support/TestWorld.h"

using testing_support::TestWorld;

// The test world runs the real frame with every module and loads trees from JSON text.
TEST(TestWorld, LoadsATreeAndStepsWithEveryModule) {
    TestWorld world;
    engine::GameObject& root = world.Load(R"({
        "name": "Root",
        "children": [
            {"name": "Zone", "position": [1, 0, 2],
             "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]}
        ]})");
    world.Step(3);
    EXPECT_EQ(world.scene->time().frameCount, 3);
    ASSERT_NE(root.FindChild("Zone"), nullptr);
    EXPECT_EQ(root.FindChild("Zone")->transform().position(), engine::Vec3(1, 0, 2));
    EXPECT_TRUE(world.analytics().sent().empty());
}
