/*
 * Checks MoveAlongSurface, which moves a point by an offset while keeping it on the navmesh, with
 * no crowd agent involved. The parameterised cases make one move each and compare the result with
 * a box of allowed positions. The step tests feed each result into the next move, as a walking
 * character would, so that small errors, stops or jumps show up over many steps.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "NavTestIsland.h"

namespace engine::test {
namespace {

// The shore is eroded by the agent radius (0.4) plus up to a cell or two.
constexpr float kShoreMin = kHalfSize - 1.0f;

// Equal corners pin the result to one point. Where the shore or the wall decides, the box is as
// wide as the uncertainty of the baked edge.
struct MoveCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 offset;
    glm::vec3 lo;  // the result must lie in [lo, hi]
    glm::vec3 hi;
};

// One world serves all cases, because a bake per case would be slow and the moves do not change
// the world. A case that adds an obstacle would break this for the others.
class NavMove : public ::testing::TestWithParam<MoveCase> {
  protected:
    static void SetUpTestSuite() { world = new NavWorld(WalledIsland()); }
    static void TearDownTestSuite() { delete world; }
    static NavWorld* world;
};

// A static member that is not inline needs this definition outside the class; SetUpTestSuite fills
// it before the first case.
NavWorld* NavMove::world = nullptr;

TEST_P(NavMove, StaysOnTheSurface) {
    const MoveCase& c = GetParam();
    const glm::vec3 to = world->MoveAlongSurface(c.from, c.offset);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(to[k], c.lo[k] - 1e-3f) << "axis " << k;
        EXPECT_LE(to[k], c.hi[k] + 1e-3f) << "axis " << k;
    }
}

// Sliding keeps the part of the offset that runs along the edge: starting at x -20 with 6 to go,
// the slanting case must still end near -14 although z is held at the shore. A start too far from
// the mesh comes back unchanged, without even the offset added.
INSTANTIATE_TEST_SUITE_P(
    Nav, NavMove,
    ::testing::Values(
        MoveCase{"OpenGround", {-10, 0, -10}, {3, 0, 4}, {-7, 0, -6}, {-7, 0, -6}},
        MoveCase{"OffsetHeightIgnored", {-10, 0, -10}, {1, 5, 0}, {-9, 0, -10}, {-9, 0, -10}},
        MoveCase{"TowardTheSeaStopsAtTheShore",
                 {-10, 0, 25},
                 {0, 0, 20},
                 {-10, 0, kShoreMin},
                 {-10, 0, kHalfSize}},
        MoveCase{"SlantingIntoTheShoreSlidesAlongIt",
                 {-20, 0, 28},
                 {6, 0, 6},
                 {-14.1f, 0, kShoreMin},
                 {-13.9f, 0, kHalfSize}},
        MoveCase{
            "IntoTheWallStopsAtItsFace", {-3, 0, 10}, {5, 0, 0}, {-1.2f, 0, 10}, {-0.5f, 0, 10}},
        MoveCase{"IntoTheCornerStopsInIt",
                 {-25, 0, -25},
                 {-20, 0, -20},
                 {-kHalfSize, 0, -kHalfSize},
                 {-kShoreMin, 0, -kShoreMin}},
        MoveCase{"FarFromTheMeshStaysPut", {100, 3, 100}, {1, 0, 0}, {100, 3, 100}, {100, 3, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMoveSteps, HoldingTowardTheSeaNeverLeavesTheIsland) {
    const NavWorld world(WalledIsland());
    glm::vec3 pos{-5, 0, 5};
    for (int i = 0; i < 600; ++i) {
        // Without an edge, 600 such steps would lead from (-5, 5) to (-41, 65), so the walk must
        // meet the shore and then the corner.
        pos = world.MoveAlongSurface(pos, {-0.06f, 0, 0.1f});
        ASSERT_LT(std::abs(pos.x), kHalfSize) << "step " << i;
        ASSERT_LT(std::abs(pos.z), kHalfSize) << "step " << i;
        const auto nearest = world.NearestPoint(pos);
        ASSERT_TRUE(nearest.has_value());
        // The result has to be a point of the mesh itself, not merely inside the island, or the
        // next step would start from beside the surface.
        ASSERT_LT(glm::distance(*nearest, pos), 1e-3f) << "step " << i;
    }
    EXPECT_GT(pos.z, kShoreMin);
    EXPECT_LT(pos.x, -kShoreMin);  // slid into the north-west corner
}

TEST(NavMoveSteps, AlongATileBorderThatACutCrossesTheWalkerSlidesRoundTheCutWithoutStopOrJump) {
    // Tiles are laid from the ground's south-west corner; one border runs east-west here.
    const NavSettings settings;
    const float border = -kHalfSize + 3.0f * settings.tileSize * settings.cellSize;
    NavBuildInput input;
    input.walkable.push_back(SquareGround(kHalfSize));
    // The cut reaches 1.4 + 0.4 = 1.8 from the cylinder's axis. Standing 1.5 or 1.7 off, it
    // crosses the border by 0.3 or 0.1; at 1.9 the exact circle ends 0.1 short of it, where
    // rounding to cells matters.
    const struct {
        float fromBorder;  // where the cylinder stands, north (+) or south (-) of the border
        float east;        // which way the walker goes along the border
    } cases[] = {{1.5f, 1}, {1.7f, -1}, {1.9f, 1}, {-1.5f, -1}, {-1.7f, 1}, {-1.9f, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut " << c.fromBorder << " off the border, walking "
                                        << (c.east > 0 ? "east" : "west"));
        NavWorld world(input);
        const glm::vec3 centre(-16.0f, 0.0f, border + c.fromBorder);
        world.AddCylinder(centre, 1.4f, 2.0f);
        // The cylinder only shapes the mesh once the obstacles are updated, and no Update runs
        // here to do it.
        world.UpdateObstacles();
        // Along the border, leaning a little into the cut.
        const float side = c.fromBorder > 0 ? 1.0f : -1.0f;
        // Scaled to a length of 0.1, which the limits in the loop below refer to: each step must
        // cover more than a fifth of it and no more than twice it.
        const glm::vec3 step = 0.1f * glm::normalize(glm::vec3(c.east, 0.0f, 0.15f * side));
        glm::vec3 pos = *world.NearestPoint({centre.x - 3.0f * c.east, 0.0f, border});
        for (int i = 0; i < 60; ++i) {
            const glm::vec3 next = world.MoveAlongSurface(pos, step);
            ASSERT_GT(Flat(next, pos), 0.2f * 0.1f) << "held at " << pos.x << ", " << pos.z;
            ASSERT_LE(Flat(next, pos), 2.0f * 0.1f) << "jumped from " << pos.x << ", " << pos.z;
            pos = next;
        }
        // Multiplying by the direction makes progress positive both ways. Sixty steps of 0.1 from
        // 3 before the centre would end 3 past it on open ground; 1 is asked for, since the detour
        // costs length.
        EXPECT_GT(c.east * (pos.x - centre.x), 1.0f) << "past the cut";
    }
}

TEST(NavMoveSteps, FollowsTheHeightOfARamp) {
    NavBuildInput input;
    NavTriangleMesh ramp = SquareGround(10);
    // A slope of about 11 degrees, gentle enough to be baked as walkable.
    for (glm::vec3& v : ramp.vertices)
        v.y = 0.2f * (v.x + 10);  // rises 4 over 20
    input.walkable.push_back(ramp);
    const NavWorld world(input);
    glm::vec3 pos = *world.NearestPoint({-8, 0, 0});
    for (int i = 0; i < 14; ++i) {
        pos = world.MoveAlongSurface(pos, {1, 0, 0});
        EXPECT_NEAR(pos.y, 0.2f * (pos.x + 10), 0.15f) << "at x " << pos.x;
    }
    // Fourteen steps of 1 from x -8 end at 6, so the offset counts in full along the ground plane
    // and is not shortened by the climb.
    EXPECT_NEAR(pos.x, 6, 1e-3f);
}

}  // namespace
}  // namespace engine::test
