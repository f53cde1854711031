/*
 * Drives the system that wakes extra enemies at a spawner while the player stands near it in the
 * dark, and that clears them once the player has left and is in the light. The fixture launches a
 * level of one player and one spawner, and the tests then change the player's place, the
 * InSafeZone flag or the spawner's existence and step simulated time. Walking in puts the spawner
 * on the system's spawnerCreate list, and walking off moves it to spawnerDestroy. The enemies
 * themselves are counted on the spawner, in DarnkensEnemies.
 */
#include <gtest/gtest.h>

#include "combat/CombatDump.h"
#include "combat/DarkSpawnerEnemy.h"
#include "combat/support/CombatWorld.h"
#include "support/AreaDump.h"

using namespace combat_test;

namespace {

// The player 8 units from a harmless spawner: inside the darkness trigger (radius 10), out of
// reach of the sword; with no navmesh nobody walks.
class Darkness : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Launch(island::LevelNode(
                         {PlayerAt(kNear), SpawnerAt({"Pit", {0, 0, 0}, "Biome1", 30, 0, 1000})}),
                     [this](engine::GameObject& state) {
                         Fighting(state);
                         // Points into the launched state object, so it is valid only as long as
                         // `world` holds that level.
                         dark = &island::IslandWorld::Add<DarkSpawnerEnemy>(state);
                     });
        world.Step(2);  // the trigger pass has met the spawner
    }
    // Looks the spawner up by name on each call, so it cannot be used once a test has destroyed
    // "Pit".
    EnemySpawner& Pit() { return world.Get<EnemySpawner>("Pit"); }
    // Counts list entries, while Standing() leaves out empty references and bodies already marked
    // for destruction.
    std::size_t Woken() { return Pit().DarnkensEnemies().size(); }
    // Darkness enemies still in the world.
    int Standing() {
        int alive = 0;
        for (const auto& enemy : Pit().DarnkensEnemies())
            if (enemy && !enemy->gameObject().destroyRequested()) ++alive;
        return alive;
    }
    void WalkAway() {
        // 40 units from the spawner at the origin, well outside the radius of 10; the two steps
        // let the trigger pass notice.
        world.PlacePlayer({0, 0, -40});
        world.Step(2);
    }
    void WalkBack() {
        world.PlacePlayer(kNear);
        world.Step(2);
    }
    void Light(bool lit) { world.Hero().InSafeZone = lit; }

    static constexpr engine::Vec3 kNear{0, 0, -8};
    CombatWorld world;
    DarkSpawnerEnemy* dark = nullptr;
};

TEST_F(Darkness, WakesOneEnemyEveryThreeSecondsUpToTheSpawnersLimit) {
    ASSERT_EQ(dark->spawnerCreate.size(), 1u);
    const float marks[] = {3.0f, 6.0f, 9.0f};
    float elapsed = 0.0f;
    for (std::size_t n = 0; n < 3; ++n) {
        // Each round probes 0.1 s either side of a mark. For the second, elapsed is 3.1, so 6.0 -
        // 3.1 - 0.1 = 2.8 s leads to 5.9 s, and 0.2 s more to 6.1 s.
        world.StepSeconds(marks[n] - elapsed - 0.1f);
        EXPECT_EQ(Woken(), n) << "before " << marks[n] << " s";
        world.StepSeconds(0.2f);
        EXPECT_EQ(Woken(), n + 1) << "after " << marks[n] << " s";
        elapsed = marks[n] + 0.1f;
    }
    // Long enough for three more wakes at one per 3 s, so only the limit can hold the count at
    // three.
    world.StepSeconds(10.0f);
    EXPECT_EQ(Woken(), 3u);
    for (const auto& enemy : Pit().DarnkensEnemies()) {
        ASSERT_TRUE(enemy);
        EXPECT_FALSE(Pit().EnemyCurrent == enemy) << "a darkness enemy is not the regular one";
    }
}

TEST_F(Darkness, TheLightNearASpawnerStopsWakingButClearsNothing) {
    world.StepSeconds(3.2f);
    ASSERT_EQ(Woken(), 1u);
    Light(true);
    // Marks at 6 s, 9 s and 12 s pass in this time; the player is still near, so the spawner must
    // not move to the destroy list either.
    world.StepSeconds(10.0f);
    EXPECT_EQ(Woken(), 1u);
    EXPECT_EQ(Standing(), 1);
    EXPECT_TRUE(dark->spawnerDestroy.empty());
}

TEST_F(Darkness, LeftInTheLightTheFirstClearWaitsThenOnePerFrameAndLaterOnesAreAtOnce) {
    world.StepSeconds(6.2f);
    ASSERT_EQ(Woken(), 2u);
    WalkAway();
    ASSERT_EQ(dark->spawnerDestroy.size(), 1u);
    world.StepSeconds(2.0f);  // in the dark, away: nothing happens
    EXPECT_EQ(Woken(), 2u);

    // The two seconds in the dark must not count toward the wait of 1.5 s, or the first enemy
    // would be gone before the check after 1.45 s.
    Light(true);
    world.StepSeconds(1.45f);
    EXPECT_EQ(Woken(), 2u);
    int frames = 0;
    // The bound of 20 frames ends the loop if no enemy is ever cleared; the expectation after it
    // then fails.
    while (Woken() == 2u && frames < 20) {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(Woken(), 1u);
    world.Step();
    EXPECT_EQ(Woken(), 0u) << "one per frame";
    world.Step();  // the destroyed bodies are gone at the end of their frame
    EXPECT_TRUE(world.Enemies().size() <= 1u) << "only the regular enemy may remain";

    Light(false);
    WalkBack();
    world.StepSeconds(3.2f);
    ASSERT_EQ(Woken(), 1u);
    WalkAway();
    // The wait used up in the first round still counts as served, so a single frame in the light
    // is enough here.
    Light(true);
    world.Step();
    EXPECT_EQ(Woken(), 0u) << "the clear timer was never reset";
}

TEST_F(Darkness, ASpawnerTakenByTheLightWakesNoMore) {
    world.StepSeconds(3.2f);
    ASSERT_EQ(Woken(), 1u);
    world.scene().Destroy(world.Find("Pit"));
    world.Step(2);
    EXPECT_TRUE(dark->spawnerCreate.empty()) << "dropped when met";
    // Taken after the spawner was dropped; the 5 s that follow exceed the 3 s between wakes.
    const auto before = world.Enemies().size();
    world.StepSeconds(5.0f);
    EXPECT_EQ(world.Enemies().size(), before);
}

TEST_F(Darkness, EnemiesOfASpawnerTakenByTheLightAfterThePlayerLeftAreStillCleared) {
    world.StepSeconds(6.2f);
    ASSERT_EQ(Woken(), 2u);
    // References are taken while the spawner can still be found; they read as false once their
    // enemies are destroyed.
    const engine::Ref<Enemy> first = Pit().DarnkensEnemies().front();
    const engine::Ref<Enemy> second = Pit().DarnkensEnemies().back();
    WalkAway();
    world.scene().Destroy(world.Find("Pit"));
    world.Step();

    Light(true);
    world.StepSeconds(1.4f);
    EXPECT_TRUE(first && second) << "the first clear still waits its 1.5 s";
    // 1.4 + 0.2 = 1.6 s passes the wait, and the two extra steps leave room for clearing one enemy
    // per frame.
    world.StepSeconds(0.2f);
    world.Step(2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(Darkness, DumpShowsTheListsAndEachSpawnersDarknessEnemies) {
    world.StepSeconds(3.2f);
    WalkAway();
    const nlohmann::json dump = testing_support::DumpOf(AddCombatSections, world.scene());
    // This local is the JSON section of the dump and hides the fixture's pointer of the same name.
    const auto& dark = dump["DarkSpawners"];
    EXPECT_EQ(dark["spawnerCreate"], nlohmann::json::array());
    EXPECT_EQ(dark["spawnerDestroy"], nlohmann::json::parse(R"(["Pit"])"));
    ASSERT_EQ(dark["spawners"].size(), 1u);
    EXPECT_EQ(dark["spawners"][0]["DarnkensEnemies"], 1);
    EXPECT_EQ(dark["spawners"][0]["alive"], 1);
    EXPECT_EQ(dark["spawners"][0]["MaxEnemiesCount"], 3);
    EXPECT_TRUE(dump["PlayerDeath"].is_null()) << "no respawn system in this world";
}

}  // namespace
