/*
 * Checks what baking a navmesh refuses and what the baked surface looks like. The error cases each
 * spoil one thing in the sound island and expect a NavError whose text names it. The obstacle
 * cases bake a turned box and a cylinder into open ground and probe points around them with
 * NearestPoint, which returns the probe itself on free ground. The path tests look for the wall
 * and the island's edge in what FindPath returns.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "NavTestIsland.h"

namespace engine::test {
namespace {

// The spoil function changes a fresh copy of the island, so cases cannot affect each other. The
// message is only a part of the expected text, which leaves the wording around it free.
struct BadInputCase {
    const char* name;
    std::function<void(NavBuildInput&)> spoil;
    const char* message;
};

class NavBakeErrors : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(NavBakeErrors, ThrowNavErrorNamingTheProblem) {
    NavBuildInput input = WalledIsland();
    GetParam().spoil(input);
    // Caught by hand instead of with EXPECT_THROW so that the text can be examined. FAIL returns
    // from the test and throws nothing by default, so it does not land in the handler, and an
    // exception of another type fails the test through GoogleTest.
    try {
        NavWorld world(input);
        FAIL() << "bake succeeded";
    } catch (const NavError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavBakeErrors,
    ::testing::Values(
        BadInputCase{"NoGround", [](NavBuildInput& in) { in.walkable.clear(); },
                     "no walkable triangles"},
        BadInputCase{"MeshWithoutTriangles",
                     [](NavBuildInput& in) { in.walkable[0].indices.clear(); },
                     "no walkable triangles"},
        BadInputCase{"IndexPastVertices", [](NavBuildInput& in) { in.walkable[0].indices[4] = 9; },
                     "index 9 past its 4"},
        BadInputCase{"DanglingIndex",
                     [](NavBuildInput& in) { in.walkable[0].indices.push_back(0); },
                     "multiple of 3"},
        BadInputCase{"ZeroCellSize", [](NavBuildInput& in) { in.settings.cellSize = 0; },
                     "cell size"},
        BadInputCase{"TileTooLarge", [](NavBuildInput& in) { in.settings.tileSize = 250; },
                     "255 cells"},
        BadInputCase{"GroundSmallerThanAgent",
                     [](NavBuildInput& in) {
                         // The square runs from -0.4 to 0.4, and taking the agent radius of 0.4
                         // off each side leaves nothing. The boxes go too, so that only the size
                         // of the ground can be the cause.
                         in.walkable = {SquareGround(0.4f)};
                         in.boxes.clear();
                     },
                     "nothing walkable"},
        BadInputCase{"GroundTooSteep",
                     [](NavBuildInput& in) {
                         // Rising 2 for each unit of x is a slope of about 63 degrees.
                         for (glm::vec3& v : in.walkable[0].vertices)
                             v.y = v.x * 2.0f;
                     },
                     "nothing walkable"},
        BadInputCase{"GroundCoveredByObstacle",
                     [](NavBuildInput& in) {
                         // A radius of 50 covers a square ground up to a half size of about 35,
                         // corners included.
                         in.cylinders.push_back({{0, 0, 0}, 50.0f, 2.0f});
                     },
                     "nothing walkable"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the nearest point on the mesh is the probe itself (free ground) or pushed out of a
// carved footprint.
struct CarveCase {
    const char* name;
    glm::vec3 probe;
    bool carved;
};

class NavStaticObstacles : public ::testing::TestWithParam<CarveCase> {};

TEST_P(NavStaticObstacles, CarveTheirFootprintWidenedByTheAgentRadius) {
    // Starts from plain ground instead of the island, so that no wall can move a probe.
    NavBuildInput input;
    input.walkable.push_back(SquareGround(kHalfSize));
    // Long along its own x; turned 45 degrees so that it runs from north-west to south-east.
    input.boxes.push_back({{0, 1, 0}, {4, 1, 0.5f}, 45.0f});
    input.cylinders.push_back({{-10, 0, -10}, 1.0f, 2.0f});
    const NavWorld world(input);

    const auto nearest = world.NearestPoint(GetParam().probe);
    ASSERT_TRUE(nearest.has_value());
    // The distance tells the two outcomes apart: a free probe comes back within 0.05 of itself,
    // and a carved one is pushed out by more than 0.1.
    const float moved = glm::distance(*nearest, GetParam().probe);
    if (GetParam().carved) {
        EXPECT_GT(moved, 0.1f);
    } else {
        EXPECT_LT(moved, 0.05f);
    }
}

// The box has half extents of 4 by 0.5 and lies along the line z = -x. The probe (2, -2) is on
// that line, 2.83 from the centre, while (2, 2) would be inside only if the box were turned the
// other way. The probe (2.43, -1.58) is 0.85 / 1.414 = 0.6 off the line: outside the box, but
// within 0.5 + 0.4. Around the cylinder the cut ends at 1 + 0.4, so 1.1 from the axis is carved
// and 1.8 is free.
INSTANTIATE_TEST_SUITE_P(
    Nav, NavStaticObstacles,
    ::testing::Values(CarveCase{"InsideTurnedBox", {2, 0, -2}, true},
                      CarveCase{"BesideTurnedBox", {2, 0, 2}, false},
                      CarveCase{"WithinAgentRadiusOfBoxSide", {2.43f, 0, -1.58f}, true},
                      CarveCase{"CylinderCentre", {-10, 0, -10}, true},
                      CarveCase{"WithinAgentRadiusOfCylinder", {-11.1f, 0, -10}, true},
                      CarveCase{"ClearOfCylinder", {-11.8f, 0, -10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavPath, CrossesTheWallOnlyThroughAGap) {
    const NavWorld world(WalledIsland());
    const auto path = world.FindPath({-10, 0, 10}, {10, 0, 10});
    // A straight path would have two points; going round the wall needs at least one corner
    // between the ends.
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(glm::distance(path.back(), glm::vec3(10, 0, 10)), 0.1f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = path[i - 1];
        const glm::vec3 b = path[i];
        if ((a.x < 0) == (b.x < 0)) continue;
        // Finds z where the segment meets x = 0. From x -2, z 4 to x 2, z 0 it gives 4 + (-4) * 2
        // / 4 = 2. The divisor cannot be zero, since the check above leaves only ends on different
        // sides.
        const float z = a.z + (b.z - a.z) * (-a.x) / (b.x - a.x);
        EXPECT_TRUE(std::abs(z - kNearGapZ) < 2 || std::abs(z - kFarGapZ) < 2)
            << "crossed at z " << z;
    }
}

// An end off the mesh is an ordinary answer, not an error: the path is empty and the nearest point
// is an empty optional.
TEST(NavPath, IsEmptyWhenAnEndIsFarOffTheMesh) {
    const NavWorld world(WalledIsland());
    EXPECT_TRUE(world.FindPath({-10, 0, 0}, {200, 0, 0}).empty());
    EXPECT_FALSE(world.NearestPoint({200, 0, 0}).has_value());
}

}  // namespace
}  // namespace engine::test
