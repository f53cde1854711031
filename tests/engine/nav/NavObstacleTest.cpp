/*
 * Adds and removes cylinders in a finished NavWorld and checks that paths, agents and nearest
 * points follow. A change reaches the mesh through UpdateObstacles or while the world is being
 * simulated, so tests that query without simulating must call UpdateObstacles first. Plugging the
 * near gap is the usual probe: agents and paths then have to take the far one. The last tests
 * cover how many obstacles a world can hold, which is fixed when it is built.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "NavTestIsland.h"

namespace engine::test {
namespace {

bool ThroughNearGap(float z) {
    return std::abs(z - kNearGapZ) < 2;
}
bool ThroughFarGap(float z) {
    return std::abs(z - kFarGapZ) < 2;
}

TEST(NavObstacles, SwitchedOnInFrontOfAWalkingAgentSendsItAround) {
    NavWorld world(WalledIsland());
    const glm::vec3 goal{10, 0, 0};
    const NavAgentId id = *world.AddAgent({-10, 0, 0}, {});
    world.SetDestination(id, goal);
    // In 0.5 s the agent covers at most 1.75 of the 10 units to the wall, so it already has a path
    // through the near gap when that gap is shut.
    Simulate(world, 0.5f);
    ASSERT_LT(world.Position(id).x, -5);  // still well short of the near gap

    // UpdateObstacles is left out on purpose: the running world must take the cut up itself and
    // replan an agent already under way.
    world.AddCylinder({0, 0, 0}, 2.0f, 2.0f);  // plugs the near gap
    const auto crossing = RunAndFindCrossing(world, id, 30);
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(ThroughFarGap(*crossing)) << *crossing;
    EXPECT_LT(glm::distance(world.Position(id), goal), 0.3f);
}

TEST(NavObstacles, SwitchedOffLetsAgentsThroughAgain) {
    NavWorld world(WalledIsland());
    const glm::vec3 west{-10, 0, 0};
    const glm::vec3 east{10, 0, 0};
    const NavObstacleId plug = world.AddCylinder({0, 0, 0}, 2.0f, 2.0f);
    world.UpdateObstacles();
    // The straight way is 20 long, so more than double proves that the plug is in the mesh before
    // the agent is added.
    EXPECT_GT(PathLength(world.FindPath(west, east)), 40.0f);

    const NavAgentId id = *world.AddAgent(west, {});
    world.SetDestination(id, east);
    auto crossing = RunAndFindCrossing(world, id, 30);
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(ThroughFarGap(*crossing)) << *crossing;

    world.Remove(plug);
    world.UpdateObstacles();
    // The other direction is measured here, and it must be the straight 20 again, with no trace of
    // the cut left to walk round.
    EXPECT_NEAR(PathLength(world.FindPath(east, west)), 20.0f, 0.1f);
    world.SetDestination(id, west);
    crossing = RunAndFindCrossing(world, id, 30);
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(ThroughNearGap(*crossing)) << *crossing;
    EXPECT_LT(glm::distance(world.Position(id), west), 0.3f);
    // An id is spent after its removal, so removing it twice is an error.
    EXPECT_THROW(world.Remove(plug), NavError);
}

TEST(NavObstacles, CarveTheirRadiusPlusTheAgentRadius) {
    NavWorld world(WalledIsland());
    world.AddCylinder({-15, 0, -15}, 1.0f, 2.0f);
    world.UpdateObstacles();
    // The agent's centre keeps 1 + 0.4 from the obstacle's axis.
    const auto nearest = world.NearestPoint({-14, 0, -15});
    ASSERT_TRUE(nearest.has_value());
    // The probe is 1.0 from the axis, on the cylinder's own edge, and must be pushed on to about
    // 1.4. The next probe, 1.8 from the axis, is clear of the cut and stays.
    EXPECT_NEAR(glm::distance(*nearest, glm::vec3(-15, 0, -15)), 1.4f, 0.2f);
    EXPECT_LT(glm::distance(*world.NearestPoint({-13.2f, 0, -15}), glm::vec3(-13.2f, 0, -15)),
              0.05f);
}

TEST(NavObstacles, ManyAddedAtOnceAllApply) {
    // More than the tile cache queues per update: the overflow must not be lost.
    NavWorld world(WalledIsland());
    std::vector<glm::vec3> spots;
    for (int i = 0; i < 100; ++i) {
        // Lays a grid of 10 by 10: number 37 is column 7, row 3, at (-7.5, -17.5). Each cut
        // reaches 0.3 + 0.4 = 0.7, so at a spacing of 2.5 they stay apart and each spot tests its
        // own cylinder.
        spots.push_back({-25.0f + static_cast<float>(i % 10) * 2.5f, 0,
                         -25.0f + static_cast<float>(i / 10) * 2.5f});
        world.AddCylinder(spots.back(), 0.3f, 1.0f);
    }
    world.UpdateObstacles();
    for (const glm::vec3& spot : spots) {
        const auto nearest = world.NearestPoint(spot);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_GT(glm::distance(*nearest, spot), 0.3f);
    }
}

TEST(NavObstacles, BeyondCapacityThrow) {
    NavBuildInput input = WalledIsland();
    input.settings.maxObstacles = 2;
    NavWorld world(input);
    world.AddCylinder({-10, 0, -10}, 0.5f, 1.0f);
    world.AddCylinder({-10, 0, 10}, 0.5f, 1.0f);
    // The obstacle past the limit is refused on adding, without waiting for an update.
    EXPECT_THROW(world.AddCylinder({10, 0, 10}, 0.5f, 1.0f), NavError);
}

TEST(NavObstacles, RoomGrowsWithTheObstaclesStandingUpToItsLimit) {
    // The listed values fit twice the count rounded up to a power of two, kept between 512 and
    // 8192: 600 gives 1200 and so 2048, and 257 gives 514 and so 1024.
    const struct {
        std::size_t obstacles;
        int room;
    } cases[] = {{0, 512}, {256, 512}, {257, 1024}, {600, 2048}, {4096, 8192}, {50000, 8192}};
    for (const auto& c : cases)
        EXPECT_EQ(NavObstacleRoom(c.obstacles), c.room) << c.obstacles;
    EXPECT_EQ(NavObstacleRoom(kMaxLevelObstacles), kMaxNavObstacles);
}

TEST(NavObstacles, AWorldSizedForManyObstaclesCutsThemAll) {
    constexpr int kCount = 600;  // more than the default room
    NavBuildInput input = WalledIsland();
    input.settings.maxObstacles = NavObstacleRoom(kCount);
    NavWorld world(input);
    for (int i = 0; i < kCount; ++i) {
        // Rows of 25 at a spacing of 2.3. The integer division gives the row, so number 599 is
        // column 24, row 23, at (27.2, 24.9).
        const glm::vec3 at(-28.0f + 2.3f * (i % 25), 0.0f, -28.0f + 2.3f * (i / 25));
        ASSERT_NO_THROW(world.AddCylinder(at, 0.2f, 1.0f)) << i;
    }
    world.UpdateObstacles();
    // The last one placed is cut like the first.
    const glm::vec3 last(-28.0f + 2.3f * ((kCount - 1) % 25), 0.0f,
                         -28.0f + 2.3f * ((kCount - 1) / 25));
    // Asks only within 2 units, so the answer comes from the ground around this cylinder. The cut
    // reaches 0.2 + 0.4, and 0.3 leaves room for rounding.
    const auto nearest = world.NearestPointWithin(last, 2.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_GT(Flat(*nearest, last), 0.3f);
}

}  // namespace
}  // namespace engine::test
