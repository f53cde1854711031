/*
 * Runs the navmesh through the scene: agent and obstacle components on game objects, with the
 * NavigationModule holding the navmesh. Tests create objects, step frames and then read
 * transforms, since the agent component carries its object along. NavScene starts without a
 * navmesh, so a test chooses when to bake; NavSceneBaked bakes the island before each test body.
 * Components and bake may come in either order, and a background bake has to catch up with changes
 * made while it ran.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "NavTestIsland.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationModule.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NavScene : public ::testing::Test {
  protected:
    NavMeshAgent& Agent(const std::string& name, Vec3 pos) {
        GameObject& o = scene.CreateObject(name);
        // The position comes before the component, because the agent takes its place on the
        // navmesh from the object as it is added.
        o.transform().SetPosition(pos);
        return o.AddComponent<NavMeshAgent>();
    }

    // Built the way content is loaded: fields in place before the component wakes.
    NavMeshObstacle& Obstacle(Vec3 pos, float radius) {
        // Between BeginLoad and EndLoad an added component does not wake; Awaken does that
        // afterwards. Without this the obstacle would be cut with its default radius.
        scene.BeginLoad();
        GameObject& o = scene.CreateObject("obstacle");
        o.transform().SetPosition(pos);
        auto& obstacle = o.AddComponent<NavMeshObstacle>();
        obstacle.radius = radius;
        scene.EndLoad();
        scene.Awaken(o);
        return obstacle;
    }

    // Steps frames for up to `seconds`; `each` runs after every frame and may end the run.
    void Frames(
        float seconds, const std::function<bool()>& each = [] { return false; }) {
        // Counts scaled frames from zero, so any positive time runs at least one frame, and
        // passing kFrame runs exactly one.
        for (float t = 0; t < seconds; t += kFrame) {
            scene.Step(kFrame);
            if (each()) return;
        }
    }

    // Where in z the object crossed the wall line x = 0 while walking.
    std::optional<float> Crossing(const NavMeshAgent& agent, float seconds) {
        std::optional<float> z;
        Vec3 last = agent.transform().position();
        Frames(seconds, [&] {
            const Vec3 now = agent.transform().position();
            if (!z && (last.x < 0) != (now.x < 0)) z = now.z;
            last = now;
            return false;
        });
        return z;
    }

    Scene scene;
    // A reference to the module inside the scene, so the scene must be declared first and live
    // longer.
    NavigationModule& nav = scene.AddModule<NavigationModule>();
};

class NavSceneBaked : public NavScene {
  protected:
    void SetUp() override { nav.Bake(WalledIsland()); }
};

TEST_F(NavSceneBaked, AgentCarriesItsObjectAroundTheWallFacingWhereItGoes) {
    const Vec3 goal{10, 0, 10};
    NavMeshAgent& agent = Agent("walker", {-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination(goal));
    // Counts frames of the second walk only, when the agent moves fast but faces elsewhere.
    int turnedAway = 0;
    const auto crossing = Crossing(agent, 20);
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(std::abs(*crossing - kNearGapZ) < 2 || std::abs(*crossing - kFarGapZ) < 2)
        << *crossing;
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.3f);
    EXPECT_LT(agent.remainingDistance(), 0.3f);

    // Walk again and watch the heading on the way.
    agent.SetDestination({10, 0, -10});
    Frames(6, [&] {
        const Vec3 v = agent.velocity();
        // Below a speed of 2, at the start and the end, the heading says little, and this check
        // also keeps normalize away from a zero vector. A dot product under 0.9 means facing more
        // than about 26 degrees off the way it moves.
        if (glm::length(v) > 2.0f &&
            glm::dot(agent.transform().forward(), glm::normalize(v)) < 0.9f) {
            ++turnedAway;
        }
        return false;
    });
    EXPECT_LT(turnedAway, 20);  // a few frames of turning at corners, not more
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);
}

TEST_F(NavSceneBaked, AgentToldNotToTurnKeepsItsRotation) {
    NavMeshAgent& agent = Agent("walker", {-10, 0, -10});
    agent.updateRotation = false;
    agent.transform().SetRotation(EulerToQuat({0, 200, 0}));
    // Read back after being set, so that the exact comparison at the end is not upset by any
    // rounding in the transform.
    const Quat facing = agent.transform().rotation();
    agent.SetDestination({-10, 0, 10});
    Frames(2);
    EXPECT_GT(glm::distance(agent.transform().position(), Vec3(-10, 0, -10)), 3.0f);
    EXPECT_EQ(agent.transform().rotation(), facing);
}

TEST_F(NavSceneBaked, SpeedAndAccelerationFieldsTakeEffect) {
    NavMeshAgent& agent = Agent("walker", {-20, 0, -20});
    agent.SetDestination({-20, 0, 20});
    Frames(2);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.5f, 0.05f);
    // Plain fields with no setter: the frames that follow must carry the new values to the crowd.
    // Slowing from 3.5 to 1.5 at 50 per second squared takes 0.04 s.
    agent.speed = 1.5f;
    agent.acceleration = 50;
    Frames(0.5f);
    EXPECT_NEAR(glm::length(agent.velocity()), 1.5f, 0.05f);
}

TEST_F(NavSceneBaked, PausedTimeAndStoppedAgentsStandStill) {
    NavMeshAgent& agent = Agent("walker", {-20, 0, -20});
    agent.SetDestination({-20, 0, 20});
    Frames(1);
    Vec3 at = agent.transform().position();
    // With time scaled to zero the position must stay exactly equal. A stopped agent still goes
    // through real steps and is allowed 1e-3.
    scene.time().timeScale = 0;
    Frames(1);
    EXPECT_EQ(agent.transform().position(), at);

    scene.time().timeScale = 1;
    agent.Stop();
    Frames(1);
    EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-3f);
    EXPECT_TRUE(agent.hasDestination());
    agent.Resume();
    // Up to 3.5 of the 40 units were walked before the pause, so a little under 11 s of walking
    // remain.
    Frames(12);
    EXPECT_LT(Flat(agent.transform().position(), {-20, 0, 20}), 0.3f);
}

// Taking an agent off the navmesh, by its own flag or by its object, and putting it back.
struct SwitchCase {
    const char* name;
    bool viaObject;
};

// Runs the same test for both switches: the component's own flag and the activity of its object.
class NavSceneReEnable : public NavSceneBaked, public ::testing::WithParamInterface<SwitchCase> {
  protected:
    void Switch(NavMeshAgent& agent, bool on) {
        if (GetParam().viaObject) {
            agent.gameObject().SetActive(on);
        } else {
            agent.SetEnabled(on);
        }
    }
};

TEST_P(NavSceneReEnable, AgentStartsFromWhereItsObjectWasPlaced) {
    NavMeshAgent& agent = Agent("walker", {-25, 0, -25});
    agent.SetDestination({-25, 0, 25});
    Frames(1);

    Switch(agent, false);
    EXPECT_FALSE(agent.isOnNavMesh());
    // One unit above the ground, so that switching on again visibly snaps the object down to the
    // mesh.
    const Vec3 placed{-8, 1.0f, -5};
    agent.transform().SetPosition(placed);
    Frames(1);
    EXPECT_EQ(agent.transform().position(), placed);  // nobody moves a switched-off agent

    Switch(agent, true);
    ASSERT_TRUE(agent.isOnNavMesh());
    // Leaving the navmesh drops the destination, so the caller must set a new one. Stop and Warp
    // keep it.
    EXPECT_FALSE(agent.hasDestination());  // the old path went with it
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-8, 0, -5)), 0.05f);
    const Vec3 goal{-8, 0, 20};
    ASSERT_TRUE(agent.SetDestination(goal));
    Frames(0.5f);
    const Vec3 now = agent.transform().position();
    EXPECT_LT(Flat(now, placed), 3.5f * 0.5f + 0.05f);
    EXPECT_LT(Flat(now, goal), Flat(placed, goal));
}

INSTANTIATE_TEST_SUITE_P(Nav, NavSceneReEnable,
                         ::testing::Values(SwitchCase{"ComponentFlag", false},
                                           SwitchCase{"ObjectActive", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavSceneBaked, WarpMovesAgentAndObjectAndKeepsTheGoal) {
    NavMeshAgent& agent = Agent("walker", {-25, 0, -25});
    const Vec3 goal{-25, 0, 25};
    agent.SetDestination(goal);
    Frames(1);
    ASSERT_TRUE(agent.Warp({-0.2f, 0, 10}));  // into the wall: lands beside it
    EXPECT_NEAR(agent.transform().position().x, -0.9f, 0.25f);
    EXPECT_NEAR(agent.transform().position().z, 10.0f, 0.05f);
    // The way back from the wall to the goal is about 28 units, some 8 s at the default speed.
    Frames(15);
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.3f);
}

TEST_F(NavSceneBaked, ObstacleSwitchedOnSendsAgentsAroundAndOffLetsThemThrough) {
    NavMeshObstacle& plug = Obstacle({0, 0, 0}, 2.0f);  // in the near gap
    NavMeshAgent& agent = Agent("walker", {-10, 0, 0});
    // The obstacle reports its cut as soon as it wakes, before any frame has run.
    EXPECT_TRUE(plug.isCarving());
    agent.SetDestination({10, 0, 0});
    auto z = Crossing(agent, 30);
    ASSERT_TRUE(z.has_value());
    EXPECT_NEAR(*z, kFarGapZ, 2.0f);

    // Switching the object off must open the gap again without destroying the component.
    plug.gameObject().SetActive(false);
    EXPECT_FALSE(plug.isCarving());
    agent.SetDestination({-10, 0, 0});
    z = Crossing(agent, 30);
    ASSERT_TRUE(z.has_value());
    EXPECT_NEAR(*z, kNearGapZ, 2.0f);
}

TEST_F(NavScene, AStepPushedIntoAnObstacleFromAnySideSlidesRoundIt) {
    // A plain ground whose tiles are laid from its south-west corner; the obstacle stands just
    // inside a tile corner, so its cut is made in four tiles whose pieces need not meet.
    NavBuildInput input;
    input.walkable.push_back(SquareGround(kHalfSize));
    nav.Bake(input);
    // Tiles start at the same distance from the centre on both axes, so this one number is the
    // border in x and in z. The cylinder's centre lies 0.7 inside both, and its cut of 1.8 reaches
    // across the corner into all four tiles.
    const float border = -kHalfSize + 2.0f * input.settings.tileSize * input.settings.cellSize;
    const Vec3 centre(border + 0.7f, 0.0f, border + 0.7f);
    Obstacle(centre, 1.4f);
    // One frame, so that the obstacle's cut is in the mesh before the walks begin.
    Frames(kFrame);
    // Collects the held walks instead of stopping at the first, so one failure shows every
    // direction affected.
    std::string held;
    for (int degrees = 0; degrees < 360; degrees += 15) {
        for (const float beside : {-1.2f, -0.6f, 0.6f, 1.2f}) {
            // Straight toward the obstacle from `degrees`, on a line `beside` off its centre.
            const float turn = glm::radians(static_cast<float>(degrees));
            const Vec3 from(std::sin(turn), 0.0f, std::cos(turn));
            // Starts 4 from the centre and shifts sideways along the perpendicular: at 0 degrees
            // the walker comes from +z and is shifted in x. No shift exceeds 1.2, so each straight
            // line runs into the cut of 1.8.
            Vec3 pos = centre + 4.0f * from + beside * Vec3(from.z, 0.0f, -from.x);
            std::vector<Vec3> trail{pos};
            for (int i = 0; i < 60; ++i)
                trail.push_back(pos = nav.MoveAlongSurface(pos, -0.1f * from));
            // It may slow where it turns, but never to a standstill.
            for (std::size_t i = 10; i < trail.size(); ++i) {
                // Ten steps cover 1.0 on open ground. Measuring from end to end means that
                // trembling on the spot counts as held too, not only standing still.
                if (Flat(trail[i], trail[i - 10]) >= 0.1f) continue;
                held += " from " + std::to_string(degrees) + " deg, " + std::to_string(beside) +
                        " off;";
                break;
            }
        }
    }
    EXPECT_EQ(held, "");
}

TEST_F(NavScene, ComponentsMadeBeforeTheBakeJoinIt) {
    EXPECT_EQ(nav.MoveAlongSurface({0, 0, 29}, {0, 0, 5}), Vec3(0, 0, 34));  // no navmesh yet
    // Made before the obstacle and the bake, so both components must wait and join when the
    // navmesh appears. The bake then has to place the agent outside the cut.
    NavMeshAgent& agent = Agent("early", {-0.3f, 0, 0});  // where the obstacle will be
    NavMeshObstacle& plug = Obstacle({0, 0, 0}, 2.0f);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
    EXPECT_FALSE(plug.isCarving());

    nav.Bake(WalledIsland());
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(plug.isCarving());
    // Pushed out of the obstacle's cut (2 + 0.4 around its axis).
    EXPECT_GT(glm::distance(agent.transform().position(), Vec3(0, 0, 0)), 2.2f);
    // With a navmesh the same call is held at the shore, where plain addition would give 35.
    EXPECT_LT(nav.MoveAlongSurface({0, 0, 25}, {0, 0, 10}).z, kHalfSize);
}

// The bake takes the obstacles enabled when its frame ends and cuts them on its own thread;
// when it arrives, the navmesh holds the obstacles as they are then, whatever changed between.
TEST_F(NavScene, ABackgroundBakeArrivesCutRoundTheObstaclesAsTheyAreThen) {
    const Vec3 a{-10, 0, -10}, b{10, 0, 10};
    struct Case {
        const char* name;
        // The two hooks lie on either side of EndOfFrame, where the bake takes its obstacles.
        // Changes in the first are part of the bake; changes in the second must be made good when
        // it arrives.
        std::function<void(NavMeshObstacle&)> beforeFrameEnds, afterFrameEnds;
        bool cutAtA, cutAtB;
    };
    const auto nothing = [](NavMeshObstacle&) {};
    const auto off = [](NavMeshObstacle& o) { o.gameObject().SetActive(false); };
    const auto on = [](NavMeshObstacle& o) { o.gameObject().SetActive(true); };
    const auto toB = [b](NavMeshObstacle& o) { o.transform().SetPosition(b); };
    const Case cases[] = {
        {"left alone", nothing, nothing, true, false},
        {"switched off in the bake's frame", off, nothing, false, false},
        {"switched off after", nothing, off, false, false},
        {"switched off and on again", off, on, true, false},
        {"moved in the bake's frame", toB, nothing, false, true},
        {"moved after", nothing, toB, false, true},
    };
    // Cut: the nearest point of the navmesh lies outside the obstacle's radius.
    const auto cut = [this](Vec3 at) {
        const auto nearest = nav.world()->NearestPoint(at);
        // No point found at all also counts as cut. The cut reaches 1.4, so a probe at its centre
        // moves by more than the radius of 1.0, while free ground gives it back almost unmoved.
        return !nearest || Flat(*nearest, at) > 1.0f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the navmesh of the case before, which would otherwise answer the probes if the new
        // one failed to arrive.
        nav.Unload();
        NavMeshObstacle& plug = Obstacle(a, 1.0f);
        nav.BakeInBackground(scene, WalledIsland(), "test island");
        c.beforeFrameEnds(plug);
        // Called by hand rather than through a scene step, so that each hook runs at a known point
        // before or after it. FinishBake then brings the result in before the checks.
        nav.EndOfFrame(scene);
        c.afterFrameEnds(plug);
        nav.FinishBake(scene);
        ASSERT_NE(nav.world(), nullptr);
        EXPECT_EQ(cut(a), c.cutAtA);
        EXPECT_EQ(cut(b), c.cutAtB);
        EXPECT_EQ(plug.isCarving(), c.cutAtA || c.cutAtB);
        // Destroyed and stepped before the next round, which puts its own obstacle at the same
        // spot; a leftover one would keep the place cut.
        scene.Destroy(plug.gameObject());
        scene.Step(kFrame);
    }
}

TEST_F(NavScene, DestroyedAgentLeavesTheCrowd) {
    NavBuildInput input = WalledIsland();
    // With room for a single agent, the second can only join if destroying the first has freed its
    // slot.
    input.settings.maxAgents = 1;
    nav.Bake(input);
    NavMeshAgent& first = Agent("first", {-10, 0, 0});
    ASSERT_TRUE(first.isOnNavMesh());
    scene.Destroy(first.gameObject());
    Frames(kFrame);
    NavMeshAgent& second = Agent("second", {-12, 0, 0});
    EXPECT_TRUE(second.isOnNavMesh());
}

TEST_F(NavScene, AgentTooFarFromTheMeshWarnsAndStaysOff) {
    nav.Bake(WalledIsland());
    // Capturing starts before the agent is made, because the warning is logged while it is being
    // added.
    LogCapture log(scene.log());
    NavMeshAgent& agent = Agent("lost", {100, 0, 100});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'lost'"));
    Frames(0.1f);
    // An agent off the navmesh leaves its object alone instead of pulling it to the nearest
    // ground.
    EXPECT_EQ(agent.transform().position(), Vec3(100, 0, 100));
}

}  // namespace
}  // namespace engine::test
