/*
 * Runs the game's start-up in a small scene and checks what it leaves behind: the level loaded,
 * the player's place, the stored record, the analytics sent and the arrow handed over. A test
 * first writes a record to the store if it needs one, then calls Launch, which builds the scene
 * and steps one frame. Tests with several cases rebuild the scene in between; the store survives
 * that, so the next launch reads what was last written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/support/WorldScene.h"
#include "data/systems/InitializeSystem.h"
#include "data/systems/LoadingSystem.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "data/world/SideArrowScreen.h"
#include "engine/content/ContentError.h"
#include "engine/content/RecordReader.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/states/GameStateComponent.h"
#include "support/GameRoot.h"

using world_test::WorldScene;

namespace {

// 40 x 40 of flat walkable ground around the origin.
engine::NavBuildInput Ground() {
    engine::NavBuildInput input;
    engine::NavTriangleMesh mesh;
    mesh.vertices = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
    // Two triangles sharing the diagonal from corner 0 to corner 2 cover the square.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    input.walkable.push_back(mesh);
    return input;
}

// The boot scene of the game in small: root, installers, the Game state with the two start-up
// systems in their order, and the defense arrow. Every level comes from the test content
// folder (the player starts at (2, 0, 3) there).
class Startup : public ::testing::Test {
  protected:
    void SaveRecord(const Corvel::PlayerData& record) {
        Corvel::PlayerDataInstaller::Write(record, world.store, world.registry);
    }
    std::shared_ptr<Corvel::PlayerData> StoredRecord() {
        return Corvel::PlayerDataInstaller::LoadOrKeepAside(world.store, world.registry,
                                                            world.scene().log());
    }

    // Builds the scene and runs its first frame, in which the game starts.
    void Launch(int maximumLevel = 1) {
        engine::Scene& scene = world.scene();
        scene.Module<engine::NavigationModule>().Bake(Ground());
        engine::GameObject& state =
            testing_support::AddGameRoot(scene, world.registry,
                                         engine::Json{{"MaximumLevel", maximumLevel}})
                .state;
        scene.CreateObject("LoadingSystem", &state).AddComponent<LoadingSystem>();
        auto& init =
            scene.CreateObject("InitializeSystem", &state).AddComponent<InitializeSystem>();
        arrow = &scene.CreateObject("Arrow").AddComponent<SideArrowScreen>();
        // Must be set before the step below, since start-up runs in that frame and passes the
        // arrow on to the game data.
        init.DefenseArrow = arrow;
        world.Step();
    }

    Corvel::GameData& Game() { return *Corvel::Bootstrap::Instance()->GameData(); }
    const std::vector<engine::AnalyticsEvent>& Analytics() {
        return world.scene().Module<engine::AnalyticsModule>().sent();
    }

    WorldScene world;
    SideArrowScreen* arrow = nullptr;
};

}  // namespace

TEST_F(Startup, LoadsTheLevelTheRecordHasReachedButNeverPastTheLast) {
    struct Case {
        int levelIndex, maximumLevel;
        const char* loaded;
    };
    // The index counts from zero, so the level number is index + 1, held at the maximum: index 1
    // of 3 gives Level 2, while index 5 of 3 would be 6 and gives Level 3.
    const Case cases[] = {
        {0, 1, "Level 1"}, {1, 3, "Level 2"}, {2, 3, "Level 3"},
        {3, 3, "Level 3"}, {5, 3, "Level 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelIndex) + " of " + std::to_string(c.maximumLevel));
        // Each case needs a scene of its own: the boot root is a single instance, so the old one
        // must go before Launch adds another.
        world.Rebuild();
        Corvel::PlayerData record;
        record.LevelIndex = c.levelIndex;
        SaveRecord(record);
        Launch(c.maximumLevel);
        ASSERT_TRUE(Game().Level);
        EXPECT_EQ(Game().Level->gameObject().name(), c.loaded);
    }
}

TEST_F(Startup, AMissingLevelStopsTheGameNamingTheFile) {
    Corvel::PlayerData record;
    record.LevelIndex = 3;
    SaveRecord(record);
    try {
        // The maximum of 4 lets index 3 through as Level 4; with a maximum of 3 it would be held
        // at Level 3 and load normally.
        Launch(4);
        FAIL() << "no Level 4 in the content";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Levels/Level 4.json"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Game().Level);
}

TEST_F(Startup, TheFirstLaunchIsReportedAndSavedAndNeverAgain) {
    // Nothing was written to the store, so this launch finds no record.
    Launch();
    EXPECT_EQ(Analytics(), (std::vector<engine::AnalyticsEvent>{
                               {engine::AnalyticsEventKind::Custom, "first_game_launch", 0, {}}}));
    // Read from the store while the scene is still alive, so the save on teardown cannot be what
    // put the flag there.
    EXPECT_TRUE(StoredRecord()->FirstLaunch) << "saved at once";

    world.Rebuild();
    Launch();
    EXPECT_TRUE(Analytics().empty());
    EXPECT_EQ(world.scene().Module<engine::AnalyticsModule>().gameAnalyticsInitCount(), 0)
        << "the wrapper is only woken for a first launch";
}

TEST_F(Startup, PutsThePlayerWhereTheRecordLeftItUnlessNothingWasSaved) {
    struct Case {
        engine::Vec3 saved, expected;
    };
    // The second row is 1e-6 long, so its squared length of 1e-12 is under the limit and the start
    // point (2, 0, 3) is used; the third has 25 + 16 = 41 and is restored.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 3}},
        {{1e-6f, 0, 0}, {2, 0, 3}},  // squared length below 1e-10 counts as unsaved
        {{5, 0, -4}, {5, 0, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved.x << ", " << c.saved.z);
        world.Rebuild();
        Corvel::PlayerData record;
        // True means a launch has already been recorded, as the launch test above shows.
        record.FirstLaunch = true;
        record.PlayerPosition = c.saved;
        SaveRecord(record);
        Launch();
        ASSERT_TRUE(Game().Player);
        EXPECT_EQ(Game().Player.get(), Game().Level->Player().get());
        // The navigation stage writes the agent's place to the player every frame: an agent
        // left at the start point would pull the player back.
        world.Step(10);
        const engine::Vec3 at = Game().Player->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.z, c.expected.z, 0.01f);
        const auto* agent = Game().Player->gameObject().GetComponent<engine::NavMeshAgent>();
        EXPECT_TRUE(agent->enabled());
        EXPECT_TRUE(agent->isOnNavMesh());
    }
}

TEST_F(Startup, HandsTheDefenseArrowToTheGameCentredOnThePlayer) {
    Launch();
    EXPECT_EQ(Game().DefenseArrow.get(), arrow);
    EXPECT_EQ(arrow->center.get(), &Game().Player->gameObject());
}
