/*
 * Drives crowd agents through a NavWorld built from the walled island and checks where they go,
 * how fast, and what survives a stop, a warp or a removal. Most tests follow one path: add an
 * agent, give it a destination, let Simulate step the world, then read position, velocity and
 * remaining distance back by id. The NavAgents fixture holds a fresh world for each test, while
 * the crossing and capacity tests build their own. Bounds are derived from the agent's speed,
 * acceleration and radius, so changing those defaults means reworking the numbers here.
 */
#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "NavTestIsland.h"

namespace engine::test {
namespace {

class NavAgents : public ::testing::Test {
  protected:
    // Checks with EXPECT because the ASSERT macros need a function returning void. After a failed
    // add the caller goes on with id 0, and the failure is already recorded.
    NavAgentId Add(glm::vec3 pos, NavAgentParams params = {}) {
        const auto id = world.AddAgent(pos, params);
        EXPECT_TRUE(id.has_value());
        return id.value_or(0);
    }

    NavWorld world{WalledIsland()};
};

TEST_F(NavAgents, ReachDestinationAroundTheWall) {
    const glm::vec3 goal{10, 0, 10};
    const NavAgentId id = Add({-10, 0, 10});
    ASSERT_TRUE(world.SetDestination(id, goal));
    // Read before any step has run, so the plan must be complete as soon as SetDestination
    // returns. FindPath between the same ends has to agree with it.
    const float planned = world.RemainingDistance(id);
    EXPECT_GT(planned, 22.0f);  // the straight line is 20 and blocked
    EXPECT_NEAR(planned, PathLength(world.FindPath({-10, 0, 10}, goal)), 0.1f);

    float previous = planned;
    bool shrinking = true;
    std::optional<float> crossing;
    glm::vec3 last = world.Position(id);
    Simulate(world, 20, [&] {
        const glm::vec3 now = world.Position(id);
        // Only the first change of sign in x counts. The z is that of the step after the crossing,
        // not interpolated, which the 2 units allowed around each gap easily absorb.
        if (!crossing && (last.x < 0) != (now.x < 0)) crossing = now.z;
        last = now;
        const float remaining = world.RemainingDistance(id);
        // Compared with the step before rather than with the plan, with 0.05 of slack for small
        // corrections on the way.
        shrinking = shrinking && remaining <= previous + 0.05f;
        previous = remaining;
        return false;
    });
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(std::abs(*crossing - kNearGapZ) < 2 || std::abs(*crossing - kFarGapZ) < 2)
        << *crossing;
    EXPECT_TRUE(shrinking);
    EXPECT_LT(Flat(world.Position(id), goal), 0.3f);
    EXPECT_LT(world.RemainingDistance(id), 0.3f);
    EXPECT_NEAR(world.Position(id).y, 0.0f, 0.05f);
}

TEST_F(NavAgents, MoveAtTheirSpeedAfterAccelerating) {
    const NavAgentId id =
        Add({-20, 0, -20}, {.radius = 0.4f, .height = 2, .speed = 2, .acceleration = 4});
    world.SetDestination(id, {-20, 0, 10});
    // From rest at 4 per second squared, 0.25 s gives a speed of about 1.0, hence the bound of
    // 1.2. The full speed of 2 needs 0.5 s, so the next 2 s are ample.
    Simulate(world, 0.25f);
    EXPECT_LT(glm::length(world.Velocity(id)), 1.2f);  // still speeding up at 4 per second
    Simulate(world, 2);
    EXPECT_NEAR(glm::length(world.Velocity(id)), 2.0f, 0.05f);
    // The goal lies straight along +z, so nearly all of the speed must show in z. This checks
    // direction, where the line above checks magnitude.
    EXPECT_GT(world.Velocity(id).z, 1.9f);

    world.SetSpeed(id, 4);
    // With the old acceleration of 4, going from 2 to 4 would take the whole 0.5 s. At 100 it
    // takes 0.02 s, which leaves time to settle.
    world.SetAcceleration(id, 100);
    Simulate(world, 0.5f);
    EXPECT_NEAR(glm::length(world.Velocity(id)), 4.0f, 0.05f);
}

TEST_F(NavAgents, StopKeepsThePathAndResumeFinishesIt) {
    const glm::vec3 goal{-20, 0, 20};
    const NavAgentId id = Add({-20, 0, -20});
    world.SetDestination(id, goal);
    // The path is 40 long and 2 s at the default 3.5 cover at most 7, so the stop falls well
    // inside the path.
    Simulate(world, 2);
    world.Stop(id);
    EXPECT_TRUE(world.IsStopped(id));
    const glm::vec3 stoppedAt = world.Position(id);
    const float remaining = world.RemainingDistance(id);
    // Checked before any further step: Stop itself must clear the velocity, not the next update.
    EXPECT_EQ(world.Velocity(id), glm::vec3(0));

    world.SetSpeed(id, 6);  // a new speed waits for the resume
    Simulate(world, 3);
    EXPECT_LT(glm::distance(world.Position(id), stoppedAt), 1e-3f);
    EXPECT_NEAR(world.RemainingDistance(id), remaining, 1e-3f);
    ASSERT_TRUE(world.Destination(id).has_value());
    EXPECT_LT(glm::distance(*world.Destination(id), goal), 1e-3f);

    world.Resume(id);
    EXPECT_FALSE(world.IsStopped(id));
    // About 33 to 34 units are left, which take some 6 s at the new speed of 6, so 10 s are enough
    // only if the path was kept and walked on.
    Simulate(world, 10);
    EXPECT_LT(Flat(world.Position(id), goal), 0.3f);
}

TEST_F(NavAgents, ZeroStepMovesNothing) {
    const NavAgentId walker = Add({-20, 0, -20});
    world.SetDestination(walker, {-20, 0, 20});
    // Gets the walker up to some speed first, so that a step of no time has a velocity it could
    // wrongly apply.
    Simulate(world, 0.5f);
    // Overlapping agents would be pushed apart by any crowd step, even one of no time.
    const NavAgentId a = Add({-10, 0, -10});
    // Stands 0.3 from the other agent, where two radii of 0.4 need 0.8. Both are added after the
    // simulation, since a step of real time would already have separated them.
    const NavAgentId b = Add({-10.3f, 0, -10});
    const glm::vec3 before[3] = {world.Position(a), world.Position(b), world.Position(walker)};
    for (int i = 0; i < 10; ++i)
        world.Update(0);
    // Exact equality, because a step of no time may not change even the last bit of a position.
    EXPECT_EQ(world.Position(a), before[0]);
    EXPECT_EQ(world.Position(b), before[1]);
    EXPECT_EQ(world.Position(walker), before[2]);
}

// The two start 16 apart on the same line and swap places, so neither has a side that is plainly
// shorter. They meet after a little over 2 s, and the rest of the 15 s is for getting past and
// arriving.
TEST_F(NavAgents, HeadOnPairKeepApartAndBothArrive) {
    const glm::vec3 west{-18, 0, -10};
    const glm::vec3 east{-2, 0, -10};
    const NavAgentId a = Add(west);
    const NavAgentId b = Add(east);
    world.SetDestination(a, east);
    world.SetDestination(b, west);
    float closest = 1e9f;
    Simulate(world, 15, [&] {
        closest = std::min(closest, Flat(world.Position(a), world.Position(b)));
        return false;
    });
    // Touching bodies are 0.8 apart, so the bound lets them press together by 0.1 at most.
    EXPECT_GT(closest, 0.7f) << closest;  // two radii of 0.4
    EXPECT_LT(Flat(world.Position(a), east), 0.5f);
    EXPECT_LT(Flat(world.Position(b), west), 0.5f);
}

// Agents meeting on open ground steer round each other, whatever way they meet; each ends where
// it was going (a standing one may be nudged aside).
struct CrossingCase {
    const char* name;
    glm::vec3 fromA, toA;
    float speedA;
    glm::vec3 fromB, toB;  // toB == fromB: B stands
    float speedB;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures,
// instead of the raw bytes of the struct.
void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class NavCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(NavCrossing, KeepApartAndArrive) {
    const CrossingCase& c = GetParam();
    NavWorld world{WalledIsland()};
    const auto a = world.AddAgent(c.fromA, {.speed = c.speedA});
    const auto b = world.AddAgent(c.fromB, {.speed = c.speedB});
    ASSERT_TRUE(a && b);
    world.SetDestination(*a, c.toA);
    // A standing agent is given no destination at all, so it has no goal to walk back to after
    // being pushed aside. That is why its final place is not checked below.
    if (c.toB != c.fromB) world.SetDestination(*b, c.toB);
    float closest = 1e9f;
    Simulate(world, 15, [&] {
        closest = std::min(closest, Flat(world.Position(*a), world.Position(*b)));
        return false;
    });
    // Bodies of radius 0.4 that merely bump stay 0.8 apart; steering keeps a margin.
    EXPECT_GT(closest, 0.95f) << closest;
    EXPECT_LT(Flat(world.Position(*a), c.toA), 0.5f);
    if (c.toB != c.fromB) {
        EXPECT_LT(Flat(world.Position(*b), c.toB), 0.5f);
    }
}

// The numbers make each pair really meet. At right angles both have 8 units to the crossing point
// at equal speed, so they would reach it together. When overtaking, a gap of 3 closes at 2.5 per
// second, so contact would come after about 1.2 s. The slow one then needs 11 s for its 11 units,
// which sets the lower limit for the 15 s of simulation. In the gap the lanes are 1 apart, just
// over the 0.95 demanded.
INSTANTIATE_TEST_SUITE_P(
    Meetings, NavCrossing,
    ::testing::Values(
        CrossingCase{"HeadOnOffset",
                     {-18, 0, -10},
                     {-2, 0, -10},
                     3.5f,
                     {-2, 0, -10.2f},
                     {-18, 0, -10.2f},
                     3.5f},
        CrossingCase{
            "AtRightAngles", {-18, 0, -10}, {-2, 0, -10}, 3.5f, {-10, 0, -18}, {-10, 0, -2}, 3.5f},
        CrossingCase{
            "Overtaking", {-22, 0, -10}, {-2, 0, -10}, 3.5f, {-19, 0, -10}, {-8, 0, -10}, 1.0f},
        CrossingCase{"HeadOnThroughTheGap",
                     {-8, 0, 0.5f},
                     {8, 0, 0.5f},
                     3.5f,
                     {8, 0, -0.5f},
                     {-8, 0, -0.5f},
                     3.5f},
        CrossingCase{"PastOneStanding",
                     {-18, 0, -10},
                     {-2, 0, -10},
                     3.5f,
                     {-10, 0, -10},
                     {-10, 0, -10},
                     3.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ways of putting an agent somewhere else: taking it off the mesh and back on (what
// disabling and enabling does) and warping it.
enum class Replace { ReAdd, Warp };

struct PlaceCase {
    const char* name;
    Replace how;
    glm::vec3 place;
    glm::vec3 expected;  // the nearest point on the mesh
};

// Joins the fixture's world and Add with GetParam, which plain TEST_F fixtures lack.
class NavAgentPlacement : public NavAgents, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(NavAgentPlacement, StartsFromWhereItWasPlaced) {
    const PlaceCase& c = GetParam();
    const glm::vec3 goal{-5, 0, 25};
    NavAgentId id = Add({-25, 0, -25});
    // Walks north along the west side first, so the agent carries a velocity and a path that must
    // not leak into its new place.
    world.SetDestination(id, {-25, 0, 25});
    Simulate(world, 1);

    if (c.how == Replace::ReAdd) {
        world.RemoveAgent(id);
        EXPECT_FALSE(world.HasAgent(id));
        // Steps the world while the agent is gone, so the removal has gone through a crowd update
        // before the agent is added again under a new id.
        Simulate(world, 1);
        id = Add(c.place);
        world.SetDestination(id, goal);
    } else {
        // The goal is set before the warp on purpose: the warp must replan from the new place,
        // whereas a re-added agent starts with no goal and gets it afterwards.
        world.SetDestination(id, goal);
        ASSERT_TRUE(world.Warp(id, c.place));
        EXPECT_TRUE(world.Destination(id).has_value());  // the plan survives the warp
    }
    EXPECT_LT(glm::distance(world.Position(id), c.expected), 0.25f);

    Simulate(world, 0.5f);
    const glm::vec3 now = world.Position(id);
    // In 0.5 s at 3.5 per second an agent covers at most 1.75. One that went on from its old place
    // in the south-west would be far outside this circle.
    EXPECT_LT(Flat(now, c.expected), 3.5f * 0.5f + 0.05f);
    EXPECT_LT(Flat(now, goal), Flat(c.expected, goal));  // heading for the goal from there
}

// Each way of placing meets the same two places, so both must snap to the same point. The names
// become part of the test names and so must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Nav, NavAgentPlacement,
    ::testing::Values(
        PlaceCase{"ReAddedAboveGround", Replace::ReAdd, {-8, 1.5f, -5}, {-8, 0, -5}},
        PlaceCase{"WarpedAboveGround", Replace::Warp, {-8, 1.5f, -5}, {-8, 0, -5}},
        // Inside the wall: the nearest polygon is just west of it.
        PlaceCase{"ReAddedIntoTheWall", Replace::ReAdd, {-0.2f, 0, 10}, {-0.9f, 0, 10}},
        PlaceCase{"WarpedIntoTheWall", Replace::Warp, {-0.2f, 0, 10}, {-0.9f, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal is a return value here, not an exception, and it changes nothing: the agent keeps its
// place, gets no destination and reports a remaining distance of 0.
TEST_F(NavAgents, RefuseWhatIsFarFromTheMesh) {
    EXPECT_FALSE(world.AddAgent({100, 0, 100}, {}).has_value());
    const NavAgentId id = Add({-10, 0, 0});
    EXPECT_FALSE(world.SetDestination(id, {100, 0, 100}));
    EXPECT_FALSE(world.Destination(id).has_value());
    EXPECT_FALSE(world.Warp(id, {100, 0, 100}));
    EXPECT_LT(glm::distance(world.Position(id), glm::vec3(-10, 0, 0)), 0.01f);
    EXPECT_EQ(world.RemainingDistance(id), 0.0f);
}

TEST_F(NavAgents, UnknownIdsThrow) {
    const NavAgentId id = Add({-10, 0, 0});
    world.RemoveAgent(id);
    EXPECT_THROW(world.Position(id), NavError);
    EXPECT_THROW(world.SetDestination(id, {0, 0, 0}), NavError);
    EXPECT_THROW(world.RemoveAgent(id), NavError);
    // Added at the very place the removed agent had, right after its removal, when handing out the
    // same id again would be most likely.
    const NavAgentId other = Add({-10, 0, 0});
    EXPECT_NE(other, id);  // ids are not reused
}

TEST(NavCrowdCapacity, FullCrowdRefusesNewAgents) {
    NavBuildInput input = WalledIsland();
    // Must be set before the world is built from the input. A full crowd then answers with an
    // empty optional, unlike obstacles beyond capacity, which throw.
    input.settings.maxAgents = 2;
    NavWorld world(input);
    EXPECT_TRUE(world.AddAgent({-10, 0, 0}, {}).has_value());
    EXPECT_TRUE(world.AddAgent({-12, 0, 0}, {}).has_value());
    EXPECT_FALSE(world.AddAgent({-14, 0, 0}, {}).has_value());
}

}  // namespace
}  // namespace engine::test
