/*
 * Checks how spawners build and replace their enemies, and when an enemy takes the player as
 * target. A test starts a level, waits for the first build at about 1.45 s, and then sends
 * signals, moves the player or removes a spawner before stepping on. Enemy and spawner refer to
 * each other, through EnemySpawner one way and EnemyCurrent the other. An enemy woken by the
 * darkness has only the first of these links, so it never takes the regular enemy's place.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/support/CombatWorld.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/signal/SignalHub.h"

using namespace combat_test;

namespace {

// Goes through the damage signal and does not touch the health directly, so that the usual
// handling of a death follows. 1000 exceeds the health of every enemy in these tests.
void Kill(CombatWorld& w, Enemy& enemy) {
    w.scene().Module<engine::SignalHub>().Get<OnDealEnemyDamageSignal>().Dispatch(enemy.Damageble(),
                                                                                  1000.0f);
}

// Each enemy carries several bodies and should show just one; this counts those switched on.
int ActiveBodies(const Enemy& enemy) {
    int shown = 0;
    for (const auto& body : enemy.UnitNavMesh()->EnemyVisual())
        if (body->gameObject().activeSelf()) ++shown;
    return shown;
}

// The materials the bodies wear, by renderer.
std::set<std::string> Materials(const Enemy& enemy) {
    std::set<std::string> names;
    // The argument takes in inactive children too, so a skin left undressed on a hidden body is
    // also found.
    for (auto* r : enemy.SkinnedMeshRenderer()->GetComponentsInChildren<engine::MeshRenderer>(true))
        names.insert(r->material.name);
    return names;
}

}  // namespace

TEST(Spawning, EachSpawnerInTheDarkBuildsItsEnemyAfterTheLightsHaveGrown) {
    CombatWorld w;
    // "Lit" stands 3 units from the tower, inside its light, while the other two are 40 or more
    // away.
    w.Start({PlayerAt({0, 0, -40}),
             island::LighthouseNode("Tower", {40, 0, 0}, 1, island::WoodSteps(2)),
             SpawnerAt({"Desert", {0, 0, 0}, "Biome1", 30, 4}),
             SpawnerAt({"Toxic", {0, 0, 20}, "Biome2", 55, 6}),
             SpawnerAt({"Lit", {43, 0, 0}, "Biome3", 70, 7})});
    w.StepSeconds(1.4f);
    EXPECT_TRUE(w.Enemies().empty()) << "nothing before 1.45 s";
    // Brings the time to 1.5 s, just past the build at 1.45 s.
    w.StepSeconds(0.1f);

    const auto enemies = w.Enemies();
    ASSERT_EQ(enemies.size(), 2u) << "the spawner in the light is gone and builds nothing";
    struct Expect {
        const char* spawner;
        float health;
        float damage;
        const char* skin;
    };
    const Expect expected[] = {{"Desert", 30, 4, "EnemyDesert"}, {"Toxic", 55, 6, "EnemyToxic"}};
    // Pairs enemies with expectations by position, so it relies on their being listed in the order
    // of the spawners in the level.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].spawner);
        const Enemy& enemy = *enemies[i];
        const EnemySpawner& spawner = w.Get<EnemySpawner>(expected[i].spawner);
        EXPECT_EQ(enemy.EnemySpawner.get(), &spawner);
        EXPECT_EQ(spawner.EnemyCurrent.get(), &enemy);
        EXPECT_EQ(enemy.Damageble()->Health, expected[i].health);
        EXPECT_EQ(enemy.Damageble()->HealthMaximum, expected[i].health);
        EXPECT_EQ(enemy.AttackDamage, expected[i].damage);
        EXPECT_EQ(enemy.PatrolOriginPosition, spawner.transform().position());
        EXPECT_EQ(ActiveBodies(enemy), 1);
        EXPECT_TRUE(Materials(enemy).count(expected[i].skin));
        EXPECT_FALSE(Materials(enemy).count("Enemy")) << "no part keeps the undressed skin";
        // It strikes through the body it shows.
        const auto& body = enemy.UnitNavMesh()->Animator();
        EXPECT_TRUE(body->gameObject().activeSelf());
        // The listener has to be the one on the visible body; strike events of a hidden body would
        // not come from what the player sees.
        EXPECT_EQ(enemy.EnemyAttackAnimationListener.get(),
                  body->gameObject().GetComponent<EnemyAttackAnimationListener>());
        EXPECT_STREQ(enemy.StateName, "PatrolState");
    }
}

TEST(Spawning, TheBodyIsDrawnAtRandomFromTheTemplatesThree) {
    std::set<std::string> seen;
    // The seeds are fixed, so the outcome is the same on each run. The loop stops as soon as all
    // three bodies have been seen; with even odds, twelve draws would miss a given body less than
    // once in a hundred times.
    for (std::uint64_t seed = 1; seed <= 12 && seen.size() < 3; ++seed) {
        CombatWorld w;
        // Seeded before the level starts, and so before the body is drawn.
        w.world.scene->random().Seed(seed);
        w.Start({PlayerAt({0, 0, -40}), SpawnerAt({"S", {0, 0, 0}})});
        w.StepSeconds(1.5f);
        seen.insert(w.OnlyEnemy().UnitNavMesh()->Animator()->gameObject().name());
    }
    // Comparing whole sets also rejects a body with any other name.
    EXPECT_EQ(seen, (std::set<std::string>{"Brute", "Imp", "Spiker"}));
}

TEST(Spawning, AKilledEnemyComesBackOnlyOnceThePlayerIsFurtherThanFifteen) {
    CombatWorld w;
    w.Start({PlayerAt({10, 0, 0}), SpawnerAt({"S", {0, 0, 0}, "Biome1", 30, 4, 2})});
    w.StepSeconds(1.5f);
    Kill(w, w.OnlyEnemy());
    w.Step();
    w.StepSeconds(30.0f);
    EXPECT_TRUE(w.Enemies().empty()) << "the player stood 10 away all along";
    // Exactly on the limit, which has to count as still too near.
    w.PlacePlayer({15, 0, 0});
    w.StepSeconds(0.5f);
    EXPECT_TRUE(w.Enemies().empty()) << "15 is not further than 15";
    w.PlacePlayer({15.5f, 0, 0});
    // Two frames are enough because the waiting time ran out long ago and only the distance held
    // the enemy back.
    w.Step(2);
    EXPECT_EQ(w.Enemies().size(), 1u);
}

TEST(Spawning, ADeathWithoutASpawnerOrOfARemovedOneBuildsNothing) {
    CombatWorld w;
    w.Start({PlayerAt({40, 0, 40}), SpawnerAt({"S", {0, 0, 0}, "Biome1", 30, 4, 1})});
    w.StepSeconds(1.5f);
    auto& deaths = w.scene().Module<engine::SignalHub>().Get<OnEnemyDeathSignal>();
    // An empty reference stands for a dead enemy that had no spawner; the listeners have to accept
    // it.
    deaths.Dispatch({});
    // Taken before the spawner is destroyed, while it can still be looked up by name.
    engine::Ref<EnemySpawner> spawner(&w.Get<EnemySpawner>("S"));
    Kill(w, w.OnlyEnemy());
    // Follows the kill without a step between, so the spawner goes while its enemy's return is
    // still pending. The player is far enough away that distance would not prevent the return.
    w.scene().Destroy(spawner->gameObject());
    w.StepSeconds(3.0f);
    EXPECT_TRUE(w.Enemies().empty());
}

TEST(Spawning, ADarknessEnemyIsBuiltLikeTheRegularOneButIsNotTheSpawnersCurrent) {
    CombatWorld w;
    w.Start({PlayerAt({40, 0, 40}), SpawnerAt({"S", {0, 0, 0}, "Biome2", 45, 5})});
    w.StepSeconds(1.5f);
    EnemySpawner& spawner = w.Get<EnemySpawner>("S");
    Enemy* regular = spawner.EnemyCurrent.get();
    // Calls the spawning system directly, without the darkness trigger or its timer.
    const engine::Ref<Enemy> extra = w.System<EnemySpawnerSystem>().DarknesSpawn(&spawner);
    ASSERT_TRUE(extra);
    EXPECT_NE(extra.get(), regular);
    // The spawner must still point at its regular enemy, or the extra one would count as the enemy
    // it has to replace.
    EXPECT_EQ(spawner.EnemyCurrent.get(), regular);
    EXPECT_EQ(extra->EnemySpawner.get(), &spawner);
    EXPECT_EQ(extra->Damageble()->Health, 45.0f);
    EXPECT_EQ(extra->AttackDamage, 5.0f);
    EXPECT_STREQ(extra->StateName, "PatrolState");
}

TEST(Spawning, NoTargetIsTakenDuringInputLockAndLeavingClearsIt) {
    CombatWorld w;
    w.Start({PlayerAt({40, 0, 40}), SpawnerAt({"S", {0, 0, 0}})});
    w.StepSeconds(1.5f);
    Enemy& enemy = w.OnlyEnemy();
    // Locked before the player comes near, so that the approach itself happens under the lock.
    w.Game().InputDisable = true;
    w.PlacePlayer(enemy.transform().position() + engine::Vec3(0, 0, 3));
    w.Step(10);
    EXPECT_FALSE(enemy.Target);
    // The player does not move when the lock goes, so the target has to be found by staying in
    // range and not only on entering it.
    w.Game().InputDisable = false;
    w.Step(3);
    EXPECT_EQ(enemy.Target.get(), &w.Hero()) << "found while it stays, once the lock is off";
    // Walking out of range drops the target without any change to the lock.
    w.PlacePlayer({40, 0, 40});
    w.Step(3);
    EXPECT_FALSE(enemy.Target);
}
