/*
 * Checks the waves of enemies that attack a lighthouse: when they come, which one they choose, how
 * strong they are, and how they end. DefenseWorld builds three lighthouses and adds
 * DefenseLighthouseEventSystem to the fighting state; tests run frames with UntilWave and read the
 * wave from the game data. Each wave waits for a pause of 5 seconds and then a random draw of 8 to
 * 12 seconds, unless the tutorial is still open, when a quest decides. A wave ends when its
 * enemies are dead or its lighthouse is lost, and both count for the quest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/support/CombatWorld.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiText.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/defense/DefenseLighthouseEventSystem.h"

using namespace combat_test;
using island::IslandWorld;
using island::LighthouseNode;

namespace {

// The main lighthouse at the origin (index 0), West (1) and East (2), all built to level 1 of
// two; a level's health is 50 + 50 x level, so 100 now.
const engine::Vec3 kMain{0, 0, 0};
const engine::Vec3 kWest{-40, 0, 0};
const engine::Vec3 kEast{40, 0, 0};

// Starts from the real configuration and fixes the numbers the tests calculate with. For East,
// index 2, health is 40 + 2 x 10 = 60 and damage is 2.5 + 2 x 1 = 4.5.
Json Tuning() {
    Json config = RealConfig();
    config["HousesHealthBase"] = 50;
    config["HousesHealthPerLevelMultiply"] = 50;
    config["ResourcePercentByPriceRepair"] = 0.5;
    config["RateEventTimeMinimum"] = 8;
    config["RateEventTimeMaximum"] = 12;
    config["EnemiesInAttackEvent"] = 3;
    config["SpawnDistanceToLighthouse"] = 14;
    config["EnemiesInWaveAttackDistance"] = 9;
    config["EnemiesInAttackWaveHealthBase"] = 40;
    config["EnemiesInAttackWaveHealthEffectMultiplyPerLighthouse"] = 10;
    config["EnemiesInAttackWaveAttackDamageBase"] = 2.5;
    config["EnemiesInAttackWaveAttackDamageEffectMultiplyPerLighthouse"] = 1;
    return config;
}

// The third component of LighthouseNode must be the one that holds IsMain; if that order changes,
// the flag lands on another component. The first price, 30 wood and 20 stone, is what the repair
// check works from.
Json TowerNode(const std::string& name, engine::Vec3 at, bool main = false) {
    Json node = LighthouseNode(name, at, 1, {{{"Wood", 30}, {"Stone", 20}}, {{"Wood", 40}}});
    node["components"][2]["IsMain"] = main;
    return node;
}

// Owns the world and keeps a plain pointer to the system that lives in it, so the pointer is good
// for as long as w's scene is.
struct DefenseWorld {
    explicit DefenseWorld(Json config = Tuning(), engine::Vec3 playerAt = {40, 0, -12},
                          bool tutorialDone = true)
        : w(std::move(config)) {
        // Called in the body, after the members are initialised, so the pointer set in the
        // callback is not overwritten by system's nullptr default. The order of the towers here
        // gives their indices in the save record.
        w.Launch(island::LevelNode({Ground(90), PlayerAt(playerAt), TowerNode("Main", kMain, true),
                                    TowerNode("West", kWest), TowerNode("East", kEast)}),
                 [this](engine::GameObject& state) {
                     Fighting(state);
                     system = &IslandWorld::Add<DefenseLighthouseEventSystem>(state);
                 });
        // Baked once the ground and towers are in the scene, so that the enemies have paths to
        // walk.
        w.BakeNavmesh();
        w.Record().DefenceLigthhouseTutorialCompleted = tutorialDone;
    }

    std::vector<engine::Ref<Enemy>>& Wave() { return w.Game().EnemiesInAttackLighthouseEvent; }
    Building& Tower(const std::string& name) { return w.Get<Building>(name); }
    Lighthouse& Light(const std::string& name) { return w.Get<Lighthouse>(name); }
    // Steps until a wave is out, at most `seconds`; the seconds it took, or -1.
    float UntilWave(float seconds) {
        // Looks before it steps, so a wave that is already out gives 0. That is why a caller
        // expecting no wave tests for a negative result.
        for (int frame = 0; frame * testing_support::TestWorld::kFrame < seconds; ++frame) {
            if (!Wave().empty()) return frame * testing_support::TestWorld::kFrame;
            w.Step();
        }
        return Wave().empty() ? -1.0f : seconds;
    }
    // Every wave enemy dies of the player's hand.
    void KillWave() {
        auto& hub = w.scene().Module<engine::SignalHub>().Get<OnDealEnemyDamageSignal>();
        // A copy, because deaths take enemies out of the live list and would upset the loop over
        // it.
        const auto wave = Wave();
        for (const auto& enemy : wave)
            if (enemy) hub.Dispatch(enemy->Damageble(), 1e6f);
        w.Step(wave.size() + 2);
    }
    // An empty wave gives false, since all_of alone would be true for it; an enemy that is gone
    // also makes it false.
    bool AllIn(const char* state) {
        return !Wave().empty() && std::all_of(Wave().begin(), Wave().end(), [state](auto& e) {
            return e && std::string(e->StateName) == state;
        });
    }

    CombatWorld w;
    DefenseLighthouseEventSystem* system = nullptr;
};

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST(DefenseWave, GoesToTheLighthouseNearestThePlayerWithHealthAndDamageByItsIndex) {
    DefenseWorld d;
    // Six seconds are the pause of 5 and one second of the draw, so 7 to 11 seconds should be
    // left.
    d.w.StepSeconds(6.0f);
    ASSERT_TRUE(d.system->secondsToNext());
    EXPECT_GE(*d.system->secondsToNext(), 8.0f - 1.0f) << "the draw, less the second gone by";
    EXPECT_LE(*d.system->secondsToNext(), 12.0f - 1.0f);
    const float after = 6.0f + d.UntilWave(20.0f);
    ASSERT_GE(after, 5.0f + 8.0f - 0.05f) << "the pause, then at least the shortest draw";
    ASSERT_LE(after, 5.0f + 12.0f + 0.05f);
    ASSERT_EQ(d.Wave().size(), 3u);
    EXPECT_EQ(d.system->attacked().get(), &d.Light("East"));
    // Behind East as seen from the player, who stands 12 south of it.
    const engine::Vec3 spawn = kEast + engine::Vec3(0, 0, 14);
    // The line from the player through East continues north by SpawnDistanceToLighthouse, which
    // gives 40, 0, 14.
    EXPECT_LT(glm::distance(d.system->GetSpawnPoint(d.Light("East")), spawn), 1e-4f);
    for (const auto& enemy : d.Wave()) {
        EXPECT_LT(Flat(enemy->transform().position(), spawn), 1.5f) << "a frame's walk at most";
        EXPECT_EQ(enemy->Damageble()->Health, 40.0f + 2 * 10.0f);
        EXPECT_EQ(enemy->Damageble()->HealthMaximum, 60.0f);
        EXPECT_EQ(enemy->AttackDamage, 2.5f + 2 * 1.0f);
        EXPECT_TRUE(enemy->LightResistance);
        EXPECT_EQ(enemy->LighthouseTarget.get(), &d.Light("East"));
        EXPECT_FALSE(enemy->EnemySpawner);
    }
}

TEST(DefenseWave, TheCrowdSpreadsTheWaveThatSpawnedOnOneSpot) {
    DefenseWorld d;
    ASSERT_GT(d.UntilWave(20.0f), 0.0f);
    // The enemies share one spawn point, so they get two seconds to push apart before each pair is
    // measured.
    d.w.StepSeconds(2.0f);
    const auto& wave = d.Wave();
    for (std::size_t i = 0; i < wave.size(); ++i)
        for (std::size_t j = i + 1; j < wave.size(); ++j)
            EXPECT_GT(Flat(wave[i]->transform().position(), wave[j]->transform().position()), 0.6f)
                << i << " and " << j << " stand on each other";
}

TEST(DefenseWave, BeforeTheTutorialNoWaveComesUntilTheDefenseQuestIsCurrent) {
    DefenseWorld d(Tuning(), {40, 0, -12}, false);
    auto quest = std::make_shared<Corvel::QuestSave>();
    quest->Index = 11;
    d.w.Record().QuestSave = quest;
    // Forty seconds is well past the 17 that pause and longest draw can take, so time alone cannot
    // explain the missing wave.
    EXPECT_LT(d.UntilWave(40.0f), 0.0f) << "a quest without its text is not yet shown";
    EXPECT_FALSE(d.system->secondsToNext()) << "waiting on the quest, not on time";
    // Now the text is there but the index is wrong; both are needed, and the next step supplies
    // both.
    quest->Index = 6;
    quest->PreDiscription = "Kill enemies";
    EXPECT_LT(d.UntilWave(5.0f), 0.0f);
    quest->Index = 11;
    quest->PreDiscription = "Defend the lighthouse";
    EXPECT_GE(d.UntilWave(0.1f), 0.0f) << "at once: the pause is long over";

    // The wave is beaten; the quest counts it and the next comes after the pause and a draw.
    d.KillWave();
    EXPECT_TRUE(d.Wave().empty());
    EXPECT_FALSE(d.system->attacked());
    EXPECT_EQ(quest->CollectedProgress, 1);
    // With the tutorial done the timer rules again, so the next wave must take between 13 and 17
    // seconds.
    d.w.Record().DefenceLigthhouseTutorialCompleted = true;
    const float next = d.UntilWave(30.0f);
    EXPECT_GE(next, 5.0f + 8.0f - 0.05f);
    EXPECT_LE(next, 5.0f + 12.0f + 0.05f);
}

TEST(DefenseWave, BlowsEveryOneAndAThirdSecondsSmokeAndSetTheRepairPrice) {
    Json config = Tuning();
    // One attacker with a flat 25 damage makes the blows countable: 100, 75, 50.
    config["EnemiesInAttackEvent"] = 1;
    config["EnemiesInAttackWaveAttackDamageBase"] = 25;
    config["EnemiesInAttackWaveAttackDamageEffectMultiplyPerLighthouse"] = 0;
    DefenseWorld d(config, {40, 0, -30});
    ASSERT_GT(d.UntilWave(20.0f), 0.0f);
    Building& east = d.Tower("East");
    std::vector<float> blows;  // seconds since the wave
    float t = 0.0f;
    float last = east.Health;
    // A blow is noticed as a change of health between two frames, so each time is exact to one
    // frame, within the 0.02 allowed below.
    for (; t < 20.0f && blows.size() < 2; t += testing_support::TestWorld::kFrame) {
        d.w.Step();
        if (east.Health != last) blows.push_back(t);
        last = east.Health;
    }
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_NEAR(blows[1] - blows[0], 1.3f, 0.02f);
    EXPECT_EQ(east.Health, 50.0f);
    EXPECT_TRUE(d.w.Find("East/Smoke").activeSelf());
    EXPECT_EQ(d.w.Record().BuildingUpgradeSaves[2]->Health, 50.0f) << "kept in the record";
    // ceiling(0.5 x 30 x 0.5) and ceiling(0.5 x 20 x 0.5)
    EXPECT_EQ(d.w.Get<engine::UiText>("East/Panel/Wood Row/Price").text, "8");
    // Half the health is missing and ResourcePercentByPriceRepair is 0.5: 30 wood gives 7.5,
    // rounded up to 8, and 20 stone gives exactly 5.
    EXPECT_EQ(d.w.Get<engine::UiText>("East/Panel/Stone Row/Price").text, "5");
    EXPECT_TRUE(d.w.Find("East/Panel").activeSelf());
}

TEST(DefenseWave, ThePlayerBesideTheLighthouseDrawsTheAttackersWhoReturnWhenHeLeaves) {
    Json config = Tuning();
    config["EnemiesInAttackWaveHealthBase"] = 1e5;  // the player's sword must not end it
    // Forty units from East, so the attackers reach the lighthouse before the player can distract
    // them.
    DefenseWorld d(config, {40, 0, -40});
    ASSERT_GT(d.UntilWave(20.0f), 0.0f);
    for (int i = 0; i < 900 && !d.AllIn("AttackLightHouse"); ++i)
        d.w.Step();
    ASSERT_TRUE(d.AllIn("AttackLightHouse"));

    d.w.Hero().MoveTo(kEast + engine::Vec3(3, 0, 0));
    d.w.StepSeconds(1.5f);  // a blow and its rest, at most
    EXPECT_TRUE(d.AllIn("AttackPlayer"));
    // Taken once all of them fight the player; it must not change while he stays and must fall
    // after he has gone.
    const float health = d.Tower("East").Health;
    d.w.StepSeconds(3.0f);
    EXPECT_EQ(d.Tower("East").Health, health) << "nobody batters the lighthouse meanwhile";
    EXPECT_LT(d.w.HeroHealth().Health, d.w.HeroHealth().HealthMaximum) << "they fight the player";

    d.w.Hero().MoveTo(kEast + engine::Vec3(0, 0, -60));
    d.w.StepSeconds(0.5f);
    for (const auto& enemy : d.Wave())
        EXPECT_FALSE(enemy->Target) << "out of their sight";
    d.w.StepSeconds(5.0f);
    EXPECT_TRUE(d.AllIn("AttackLightHouse"));
    EXPECT_LT(d.Tower("East").Health, health);
}

TEST(DefenseWave, ALostLighthouseGoesDarkAtOnceTheWaveVanishesAndTheNextGoesElsewhere) {
    Json config = Tuning();
    // Each blow takes 30 + 2 x 1 = 32, so four of them bring East from 100 to 0, with the last cut
    // off at zero.
    config["EnemiesInAttackWaveAttackDamageBase"] = 30;
    DefenseWorld d(config, {40, 0, -30});
    auto quest = std::make_shared<Corvel::QuestSave>();
    // The quest's text is left empty, yet waves come: with the tutorial done the timer sends them,
    // and the index is enough for the credit.
    quest->Index = 11;
    d.w.Record().QuestSave = quest;
    ASSERT_GT(d.UntilWave(20.0f), 0.0f);
    // Besides the timer: the watch over the wave and a state for each of three.
    const std::size_t idle = d.w.scene().Module<engine::RoutineRunner>().runningCount() - 4;
    for (int i = 0; i < 1200 && d.Tower("East").Health > 0.0f; ++i)
        d.w.Step();
    ASSERT_EQ(d.Tower("East").Health, 0.0f);

    EXPECT_EQ(LighthouseLight::ZoneRadius(d.Light("East")), 0.0f) << "at once";
    EXPECT_FALSE(d.Tower("East").Activate);
    EXPECT_TRUE(d.w.Find("East/Broken").activeSelf());
    EXPECT_FALSE(d.w.Find("East/Visual L1").activeSelf());
    EXPECT_TRUE(d.Wave().empty());
    EXPECT_EQ(d.w.Record().BuildingUpgradeSaves[2]->Health, 0.0f);
    // Removed enemies leave the scene with a delay, so the wave list is empty at once but the
    // objects are looked for two frames later.
    d.w.Step(2);
    EXPECT_TRUE(d.w.Enemies().empty()) << "the rest of the wave vanished";
    EXPECT_EQ(d.w.Record().EnemiesKilled, 0) << "without loot or kills";
    EXPECT_EQ(quest->CollectedProgress, 1) << "a lost lighthouse counts for the quest too";
    EXPECT_FALSE(d.system->attacked());
    EXPECT_EQ(d.w.scene().Module<engine::RoutineRunner>().runningCount(), idle)
        << "no routine of the wave is left";

    ASSERT_GT(d.UntilWave(20.0f), 0.0f);
    // Main is closer to the player, 50 units against about 85 for West, so the choice of West also
    // shows that the main lighthouse is passed over.
    EXPECT_EQ(d.system->attacked().get(), &d.Light("West")) << "the nearer one is broken";
}

TEST(DefenseWave, ABlowStrikesThroughTheInputLockAndTurnsAwayFromAKill) {
    struct Case {
        const char* what;
        float playerHealth;
        bool keepsTarget;
    };
    // A blow takes 4.5: 100 falls to 95.5 and the enemy keeps its target, while 3 stops at 0 and
    // the target is dropped.
    const Case cases[] = {{"a wounding blow", 100, true}, {"a killing blow", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that health, target and the input lock do not carry over.
        DefenseWorld d;
        ASSERT_GT(d.UntilWave(20.0f), 0.0f);
        const engine::Ref<Enemy> enemy = d.Wave().front();
        enemy->Target = &d.w.Hero();
        d.w.Game().InputDisable = true;
        d.w.HeroHealth().Health = c.playerHealth;
        // DealDamage strikes around the point it is given, so placing one on the player makes the
        // blow land without waiting for a walk or an animation.
        engine::GameObject& point = d.w.scene().CreateObject("Attack Point");
        point.transform().SetPosition(d.w.Hero().transform().position());
        d.system->DealDamage(engine::Ref<engine::GameObject>(&point), enemy);
        EXPECT_EQ(d.w.HeroHealth().Health, std::max(c.playerHealth - 4.5f, 0.0f));
        EXPECT_EQ(static_cast<bool>(enemy->Target), c.keepsTarget);
    }
}
