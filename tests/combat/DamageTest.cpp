/*
 * Plays short fights in a CombatWorld and checks what damage does to health, the health bar, the
 * saved record and the objects left in the scene. Blows are sent through the signal hub, and their
 * effects are often read straight after the dispatch, so the tests count on listeners running
 * inside it. What needs time, such as a spawn, a pack's flight or the removal of a dead enemy, is
 * read only after the world has been stepped. The record carries loot from a death through a
 * relaunch to the pickup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/support/CombatWorld.h"
#include "data/signals/DropItemChanceSignal.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/world/Backpack.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"

using namespace combat_test;

namespace {

void Hit(CombatWorld& w, Damageble& target, float damage) {
    w.scene().Module<engine::SignalHub>().Get<OnDealEnemyDamageSignal>().Dispatch(&target, damage);
}

std::vector<Backpack*> Packs(CombatWorld& w) {
    return w.scene().FindObjectsOfType<Backpack>();
}

}  // namespace

TEST(Damage, TheBarShowsOnlyWhileHurtAndHealthStopsAtZero) {
    CombatWorld w;
    w.Start({PlayerAt({0, 0, 0})});
    Damageble& health = w.HeroHealth();
    // The cases below divide by a literal 100 and count down from it, so a different maximum would
    // spoil their numbers.
    ASSERT_EQ(health.HealthMaximum, 100.0f);
    EXPECT_FALSE(health.HealthBar()->activeSelf()) << "full health shows no bar";

    struct Case {
        float damage;
        float health;
        bool bar;
    };
    // The blows add up on the same health: 100 - 30 = 70, 70 - 45 = 25, then 25 - 500 is held at
    // 0. The order of the cases therefore matters.
    for (const Case c : {Case{30, 70, true}, Case{45, 25, true}, Case{500, 0, false}}) {
        Hit(w, health, c.damage);
        EXPECT_EQ(health.Health, c.health);
        EXPECT_FLOAT_EQ(health.HealthBarFill()->fillAmount, c.health / 100.0f);
        EXPECT_EQ(health.HealthBar()->activeSelf(), c.bar) << "after " << c.damage;
    }
}

TEST(Damage, AnEnemyDeathSignalsInOrderCountsTheKillAndAdvancesOnlyTheKillQuest) {
    // Index 6 is the quest that counts kills; 5 is the control, whose progress must stay 0 through
    // the same fight.
    for (const int questIndex : {6, 5}) {
        SCOPED_TRACE(questIndex);
        CombatWorld w;
        w.Start({PlayerAt({30, 0, 30}), SpawnerAt({"Spawner", {0, 0, 0}})});
        // OnlyEnemy needs the spawner to have produced its enemy by now.
        w.StepSeconds(1.5f);
        Enemy& enemy = w.OnlyEnemy();
        auto quest = std::make_shared<Corvel::QuestSave>();
        quest->Index = questIndex;
        // The record shares this object with the test, so progress made through the record can be
        // read from `quest` afterwards.
        w.Record().QuestSave = quest;
        w.Record().EnemiesKilled = 4;

        std::vector<std::string> heard;
        auto& hub = w.scene().Module<engine::SignalHub>();
        const engine::Ref<EnemySpawner> spawner(&w.Get<EnemySpawner>("Spawner"));
        // The text depends on the spawner carried by the signal, so the one comparison of `heard`
        // below checks both the order and what was sent.
        hub.Get<OnEnemyDeathSignal>().AddListener([&](engine::Ref<EnemySpawner> s) {
            heard.push_back(s == spawner ? "death with its spawner" : "death");
        });
        hub.Get<OnCreateMoneyAfterEnemyDeathSignal>().AddListener(
            [&](engine::Ref<Enemy> e) { heard.push_back(e ? "money" : "money for nothing"); });
        hub.Get<DropItemChanceSignal>().AddListener(
            [&](engine::Ref<Enemy> e) { heard.push_back(e ? "drop" : "drop for nothing"); });
        const int savesBefore = w.saves;
        // Taken while the enemy lives; it turns false once the enemy is gone, which a plain
        // reference could not show.
        engine::Ref<Enemy> handle(&enemy);

        // The first 29 must leave it alive and the second must kill, so this relies on enemy
        // health above 29 and no more than 58.
        Hit(w, *enemy.Damageble(), 29);
        EXPECT_TRUE(heard.empty());
        Hit(w, *enemy.Damageble(), 29);
        EXPECT_EQ(heard, (std::vector<std::string>{"death with its spawner", "money", "drop"}));
        EXPECT_EQ(w.Record().EnemiesKilled, 5);
        EXPECT_GT(w.saves, savesBefore);
        EXPECT_EQ(quest->CollectedProgress, questIndex == 6 ? 1 : 0);
        // A second blow in the same frame finds it gone.
        Hit(w, *enemy.Damageble(), 29);
        EXPECT_EQ(heard.size(), 3u);
        EXPECT_EQ(w.Record().EnemiesKilled, 5);
        // `enemy` must not be used after this step, which removes the object.
        w.Step();
        EXPECT_FALSE(handle) << "the dead enemy is gone";
    }
}

TEST(Damage, ThePlayerDyingDropsEverythingInOnePackThatOpensWhenItLands) {
    CombatWorld w;
    w.Start({PlayerAt({0, 0, 0})});
    w.Record().Wood->Value = 12;
    w.Record().Stone->Value = 3;
    w.Record().Money->Value = 40;
    int deaths = 0;
    w.scene().Module<engine::SignalHub>().Get<OnPlayerDeathSignal>().AddListener([&] { ++deaths; });

    // Two lethal blows in one frame, and a third while dead.
    Hit(w, w.HeroHealth(), 150);
    Hit(w, w.HeroHealth(), 150);
    w.Step();
    Hit(w, w.HeroHealth(), 10);

    EXPECT_TRUE(w.Game().PlayerIsDeath);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(w.HeroHealth().Health, 0.0f);
    EXPECT_EQ(w.Record().Wood->Value, 0);
    EXPECT_EQ(w.Record().Stone->Value, 0);
    EXPECT_EQ(w.Record().Money->Value, 0);
    const auto packs = Packs(w);
    // A second pack would mean the repeated blow had dropped loot again. Stopping here also keeps
    // front() off an empty list.
    ASSERT_EQ(packs.size(), 1u);
    const Backpack& pack = *packs.front();
    EXPECT_EQ(pack.BackpackData.Wood, 12);
    EXPECT_EQ(pack.BackpackData.Stone, 3);
    EXPECT_EQ(pack.BackpackData.Coin, 40);
    EXPECT_FALSE(pack.Collider->enabled()) << "not to be taken while it flies";
    // The two waits bracket the landing: still in flight after 0.8 s, down by about 1.1 s.
    w.StepSeconds(0.8f);
    EXPECT_FALSE(pack.Collider->enabled());
    w.StepSeconds(0.3f);
    EXPECT_TRUE(pack.Collider->enabled());
    const engine::Vec3 landed = pack.transform().position();
    EXPECT_LE(std::abs(landed.x), 1.5f);
    EXPECT_LE(std::abs(landed.z), 1.5f);
    EXPECT_GE(landed.y, 0.1f);
    EXPECT_LE(landed.y, 0.5f);
}

TEST(Damage, AnUncollectedPackLiesWhereItFellAfterARestartUntilItIsTaken) {
    CombatWorld w;
    w.Start({PlayerAt({0, 0, 0})});
    w.Record().Wood->Value = 7;
    w.Record().Money->Value = 15;
    Hit(w, w.HeroHealth(), 1000);
    // Long enough for the pack to land; read earlier, `fell` would be a point in mid-flight.
    w.StepSeconds(1.2f);
    const engine::Vec3 fell = Packs(w).front()->transform().position();

    // The player walks off and the game ends before the pack is taken.
    w.Relaunch(island::LevelNode({PlayerAt({20, 0, 0})}), Fighting);
    // Looked up afresh in the relaunched level; of the old scene only `fell`, a copy, is still
    // used.
    auto packs = Packs(w);
    ASSERT_EQ(packs.size(), 1u);
    Backpack& pack = *packs.front();
    EXPECT_NEAR(glm::distance(pack.transform().position(), fell), 0.0f, 1e-4f);
    EXPECT_EQ(pack.BackpackData.Wood, 7);
    EXPECT_EQ(pack.BackpackData.Coin, 15);
    EXPECT_TRUE(pack.Collider->enabled()) << "it already lies on the ground";
    EXPECT_EQ(w.Record().Wood->Value, 0);

    // Taken back: it comes home and a further restart lays out nothing.
    w.PlacePlayer(fell);
    w.StepSeconds(2.0f);
    EXPECT_EQ(w.Record().Wood->Value, 7);
    EXPECT_EQ(w.Record().Money->Value, 15);
    EXPECT_TRUE(w.Record().DroppedBackpacks.empty());
    // Wood still at 7 afterwards shows that the restart does not pay the pack out a second time.
    w.Relaunch(island::LevelNode({PlayerAt({20, 0, 0})}), Fighting);
    EXPECT_TRUE(Packs(w).empty());
    EXPECT_EQ(w.Record().Wood->Value, 7);
}

TEST(Damage, EnemiesBurnInTheLightOncePerListing) {
    CombatWorld w;
    w.Start({PlayerAt({30, 0, 30}), SpawnerAt({"A", {0, 0, 0}}), SpawnerAt({"B", {0, 0, 8}})});
    w.StepSeconds(1.5f);
    auto enemies = w.Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    Enemy& once = *enemies[0];
    Enemy& twice = *enemies[1];
    // Fills the zone list directly, with one enemy entered twice, so the burn has to be applied
    // per entry and not per enemy.
    w.Game().EnemiesInLighhouseZone = {&once, &twice, &twice};
    // Serves as the starting health of both enemies, which holds because they spawn with the same
    // amount.
    const float before = once.Damageble()->Health;
    w.Step(30);
    // Burning costs 12 health a second. Over 30 frames the single entry pays 30 frame shares and
    // the double entry 60.
    const float perFrame = 12.0f * testing_support::TestWorld::kFrame;
    EXPECT_NEAR(before - once.Damageble()->Health, 30 * perFrame, 1e-3f);
    EXPECT_NEAR(before - twice.Damageble()->Health, 60 * perFrame, 1e-3f);
}

TEST(Damage, EveryHitBurstsItsEffectWhereItLandsEvenSeveralInOneFrame) {
    CombatWorld w;
    w.Start({PlayerAt({30, 0, 30}), SpawnerAt({"A", {0, 0, 0}}), SpawnerAt({"B", {12, 0, 0}})});
    w.StepSeconds(1.5f);
    auto enemies = w.Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    // Both are struck before the step, so their bursts fall in one frame. Three points of damage
    // in all leave both alive, and their positions can still be read below.
    for (int frame = 0; frame < 3; ++frame) {  // as burning does, frame after frame
        Hit(w, *enemies[0]->Damageble(), 1);
        Hit(w, *enemies[1]->Damageble(), 1);
        w.Step();
    }
    int nearA = 0, nearB = 0;
    std::vector<engine::Particle> particles;
    for (auto* emitter : w.scene().FindObjectsOfType<engine::ParticleEmitter>())
        emitter->AppendParticles(particles);
    for (const auto& p : particles) {
        if (glm::distance(p.position, enemies[0]->transform().position()) < 1.5f) ++nearA;
        if (glm::distance(p.position, enemies[1]->transform().position()) < 1.5f) ++nearB;
    }
    // Three bursts of three make 9; asking for 6 allows for particles that have faded or drifted
    // out of range, while a single burst would still fail.
    EXPECT_GE(nearA, 6) << "three bursts of three at the first";
    EXPECT_GE(nearB, 6) << "and at the second, in the same frames";
}
