#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/systems/InitializeSystem.h"
#include "data/systems/LoadingSystem.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "engine/content/RecordReader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/states/GameStateComponent.h"
#include "support/GameRoot.h"
#include "support/TestWorld.h"

namespace {

// Level 1 of this folder: ground over x, z in [-10, 10] (an outline offset by its object), a rock
// of radius 1 standing at (4, 0, 0), the player at (-4, 0, 0). Level 2: a ledge too small for an
// agent to stand on.
constexpr const char* kContent = LK_SOURCE_DIR "/tests/data/levelnav/content";
constexpr float kEdge = 10.0f;
const engine::Vec3 kRock{4, 0, 0};
constexpr float kRockRadius = 1.0f;
constexpr float kAgentRadius = 0.4f;  // the default the shore and the rock are eroded by

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The start-up systems of the game scene on a small level, through the shared test world.
class LevelBake : public ::testing::Test {
  protected:
    LevelBake() { Rebuild(); }
    void Rebuild() {
        world.reset();  // the old scene goes first: the boot root is a single instance
        world = std::make_unique<testing_support::TestWorld>(kContent);
    }

    // Runs `frames` frames: the level loads and its bake starts in the first, the navmesh
    // arrives in the second.
    void Launch(const Corvel::PlayerData& record, int maximumLevel = 1, int frames = 2) {
        Corvel::PlayerDataInstaller::Write(record, world->prefs, world->registry());
        engine::Scene& scene = *world->scene;
        engine::GameObject& state =
            testing_support::AddGameRoot(scene, world->registry(),
                                         engine::Json{{"MaximumLevel", maximumLevel}})
                .state;
        scene.CreateObject("LoadingSystem", &state).AddComponent<LoadingSystem>();
        scene.CreateObject("InitializeSystem", &state).AddComponent<InitializeSystem>();
        world->Step(frames);
    }
    void Launch() {
        Corvel::PlayerData record;
        record.FirstLaunch = true;
        Launch(record);
    }

    engine::NavigationModule& Navigation() {
        return world->scene->Module<engine::NavigationModule>();
    }
    Corvel::GameData& Game() { return *Corvel::Bootstrap::Instance()->GameData(); }
    engine::Vec3 PlayerAt() { return Game().Player->transform().position(); }

    // The player's way of moving: a small step each frame, kept on the surface.
    engine::Vec3 Walk(engine::Vec3 from, engine::Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i)
            from = Navigation().MoveAlongSurface(from, step);
        return from;
    }

    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(LevelBake, TheNavmeshArrivesInTheFrameAfterTheLevelWhateverTheBakeTakes) {
    Corvel::PlayerData record;
    record.FirstLaunch = true;
    record.PlayerPosition = {40, 0, 2};  // out at sea until the navmesh is there
    Launch(record, 1, 1);
    EXPECT_TRUE(Navigation().baking());
    EXPECT_EQ(Navigation().world(), nullptr);
    EXPECT_GT(PlayerAt().x, 30.0f) << "the saved place, until the navmesh can judge it";
    world->Step();
    EXPECT_FALSE(Navigation().baking());
    ASSERT_NE(Navigation().world(), nullptr);
    EXPECT_LT(PlayerAt().x, kEdge) << "brought onto the island as soon as it arrived";
}

TEST_F(LevelBake, AFrameThatDoesNotWaitGoesOnAndThePlayerWaitsForTheNavmesh) {
    Navigation().SetWaitForBake(false);
    Corvel::PlayerData record;
    record.FirstLaunch = true;
    record.PlayerPosition = {40, 0, 2};  // out at sea until the navmesh is there
    Launch(record, 1, 1);
    ASSERT_TRUE(Navigation().baking());
    const engine::Vec3 at = PlayerAt();
    EXPECT_EQ(Navigation().MoveAlongSurface(at, {0.5f, 0, 0}), at) << "no step off the unknown";
    // However long the bake takes, the frames go on; the first to find it done puts it in place.
    for (int frame = 0; frame < 1000 && Navigation().baking(); ++frame) {
        world->Step();
        if (Navigation().baking()) {
            EXPECT_EQ(Navigation().MoveAlongSurface(at, {0.5f, 0, 0}), at);
        }
    }
    // A bake slower than all those frames (a busy machine): the wait that would have happened.
    Navigation().FinishBake(*world->scene);
    ASSERT_NE(Navigation().world(), nullptr);
    EXPECT_LT(PlayerAt().x, kEdge) << "brought onto the island once it arrived";
    const engine::Vec3 on = PlayerAt();
    EXPECT_GT(Flat(Navigation().MoveAlongSurface(on, {-0.5f, 0, 0}), on), 0.4f) << "inland";
}

TEST_F(LevelBake, TheLoadedGroundIsWalkedOnAndItsEdgeAndObstacleHoldThePlayer) {
    Launch();
    ASSERT_NE(Navigation().world(), nullptr) << "the level load bakes a navmesh";
    EXPECT_EQ(world->log->Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(Game().Player->gameObject().GetComponent<engine::NavMeshAgent>()->isOnNavMesh());

    // Walking toward the sea ends at the shore, inside the outline.
    const engine::Vec3 shore = Walk({-4, 0, 0}, {-0.1f, 0, 0}, 200);
    EXPECT_GT(shore.x, -kEdge);
    EXPECT_LT(shore.x, -kEdge + kAgentRadius + 0.5f);
    EXPECT_NEAR(shore.z, 0.0f, 1e-3f);

    // The rock is not walkable: walking at its centre stops at its rim; walking at its side
    // slides around it instead of sticking there.
    const engine::Vec3 rim = Walk({0, 0, 0}, {0.1f, 0, 0}, 100);
    EXPECT_GE(Flat(rim, kRock), kRockRadius);
    EXPECT_LT(rim.x, kRock.x - kRockRadius);
    const engine::Vec3 slid = Walk({0, 0, 0.3f}, {0.1f, 0, 0}, 100);
    EXPECT_GT(slid.x, kRock.x + kRockRadius) << "slid past the rock, not stuck in front of it";
    const auto nearest = Navigation().world()->NearestPoint(kRock);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_GE(Flat(*nearest, kRock), kRockRadius);
}

TEST_F(LevelBake, ASavedPlaceOffTheNavmeshBringsThePlayerToTheNearestWalkablePoint) {
    struct Case {
        const char* name;
        engine::Vec3 saved;
        engine::Vec3 lo, hi;  // where the player stands, in x and z
        engine::Vec3 away;    // a step from there that nothing blocks
    };
    const Case cases[] = {
        {"out at sea",
         {40, 0, 2},
         {kEdge - kAgentRadius - 0.5f, 0, 1.5f},
         {kEdge, 0, 2.5f},
         {-1, 0, 0}},
        {"inside the rock",
         {4.3f, 0, 0},
         {kRock.x + kRockRadius, 0, -0.5f},
         {7, 0, 0.5f},
         {1, 0, 0}},
        {"on the ground", {-5, 0, 5}, {-5.01f, 0, 4.99f}, {-4.99f, 0, 5.01f}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Corvel::PlayerData record;
        record.FirstLaunch = true;
        record.PlayerPosition = c.saved;
        Launch(record);
        world->Step(10);  // the agent writes its place back every frame
        const engine::Vec3 at = PlayerAt();
        EXPECT_GE(at.x, c.lo.x);
        EXPECT_LE(at.x, c.hi.x);
        EXPECT_GE(at.z, c.lo.z);
        EXPECT_LE(at.z, c.hi.z);
        EXPECT_TRUE(
            Game().Player->gameObject().GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
        // A step from there moves the player: nothing holds it in place.
        const engine::Vec3 step = Navigation().MoveAlongSurface(at, c.away);
        EXPECT_NEAR(Flat(step, at), 1.0f, 1e-3f);
    }
}

TEST_F(LevelBake, AGroundThatCannotBeBakedLogsOneErrorAndTheGamePlaysOn) {
    Corvel::PlayerData record;
    record.FirstLaunch = true;
    record.LevelIndex = 1;
    Launch(record, 2);
    ASSERT_TRUE(Game().Level);
    EXPECT_EQ(Game().Level->gameObject().name(), "Level 2");
    EXPECT_EQ(world->log->Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(world->log->Contains(engine::LogLevel::Error, "navmesh")) << "names what failed";
    EXPECT_EQ(Navigation().world(), nullptr);
    world->Step(30);
    const engine::Vec3 free = Navigation().MoveAlongSurface({0.2f, 0, 0.2f}, {3, 0, 0});
    EXPECT_NEAR(free.x, 3.2f, 1e-5f) << "without a navmesh nothing constrains a step";
    EXPECT_EQ(world->log->Count(engine::LogLevel::Error), 1);
}

}  // namespace
