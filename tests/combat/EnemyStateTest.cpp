/*
 * Checks how an enemy moves between patrolling, chasing and striking. Each test starts a world
 * with one spawner at the origin and lets 1.5 s pass so that the enemy is built, then steps on, in
 * some tests after moving the player or setting InSafeZone or InputDisable. Results are read from
 * the enemy's state name, its Target, its agent's speed and goal, its position and the player's
 * health. Tests that bake no navmesh leave the enemy standing where it was built, which keeps the
 * distances in the striking tests fixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/support/CombatWorld.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/signal/SignalHub.h"

using namespace combat_test;

namespace {

// Dereferences both links unchecked, so the enemy must already be fully built.
engine::NavMeshAgent& Agent(const Enemy& enemy) {
    return *enemy.UnitNavMesh()->Agent();
}

// One enemy at the origin, patrolling, with the player far off.
Enemy& OneEnemy(CombatWorld& w, Json extra = Json::array(), float damage = 4) {
    // The player is about 56 units away, so the enemy begins with no target.
    Json children = {PlayerAt({40, 0, 40}), SpawnerAt({"S", {0, 0, 0}, "Biome1", 30, damage})};
    for (const Json& e : extra)
        children.push_back(e);
    w.Start(children);
    w.StepSeconds(1.5f);
    return w.OnlyEnemy();
}

}  // namespace

TEST(EnemyBehaviour, ABlockedPatrolDrawsANewPointAfterTwoSeconds) {
    // Without a navmesh the enemy cannot move at all.
    CombatWorld w;
    Enemy& enemy = OneEnemy(w);
    // The enemy appears about 1.45 s into the level, so the timer has run some 0.05 s when
    // OneEnemy returns. 1.9 s more brings it to about 1.95, just short of 2; the next 0.2 s
    // carries it past 2 and leaves about 0.15 on the new count.
    w.StepSeconds(1.9f);
    EXPECT_GT(enemy.TimeStayOnPositionPassed, 1.8f);
    w.StepSeconds(0.2f);
    EXPECT_LT(enemy.TimeStayOnPositionPassed, 0.2f) << "the stuck timer ran out and restarted";
}

TEST(EnemyBehaviour, AWalkingPatrolStaysInItsSquareAtAThirdOfItsSpeed) {
    CombatWorld w;
    w.Start({Ground(30), PlayerAt({25, 0, 25}), SpawnerAt({"S", {0, 0, 0}})});
    // Baked after Start, which creates the ground, and before the wait in which the enemy is
    // built.
    w.BakeNavmesh();
    w.StepSeconds(1.5f);
    Enemy& enemy = w.OnlyEnemy();
    float farthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        w.Step();
        const engine::Vec3 at = enemy.transform().position();
        // Takes the larger of the two axes because the patrol area is a square; a point near its
        // corner may lie further than 4 from the spawner in a straight line.
        farthest = std::max({farthest, std::abs(at.x), std::abs(at.z)});
    }
    // 3.6 is the chasing speed, so a patrol walks at 1.2.
    EXPECT_NEAR(Agent(enemy).speed, 3.6f / 3.0f, 1e-4f);
    EXPECT_GT(farthest, 0.5f) << "it walks";
    EXPECT_LT(farthest, 4.6f) << "points lie within 4 each way of the spawner";
}

TEST(EnemyBehaviour, RedrawnPatrolPointsKeepClearOfHotTriggers) {
    CombatWorld w;
    // A point within 1.25 of the trigger's sphere (1.4 round (2, 0, 0)) is drawn again.
    w.Start({Ground(30), PlayerAt({25, 0, 25}), SpawnerAt({"S", {0, 0, 0}}),
             HotTrigger({2, 0, 0}, 1.4f)});
    w.BakeNavmesh();
    w.StepSeconds(1.5f);
    Enemy& enemy = w.OnlyEnemy();
    const engine::NavMeshAgent& agent = Agent(enemy);
    std::vector<engine::Vec3> goals;
    for (int i = 0; i < 60 * 40; ++i) {
        w.Step();
        const engine::Vec3 goal = agent.destination();
        // A goal is recorded only when it differs from the last one, so staying on one point for
        // many frames adds a single entry.
        if (agent.hasDestination() && (goals.empty() || glm::distance(goals.back(), goal) > 1e-3f))
            goals.push_back(goal);
    }
    ASSERT_GT(goals.size(), 8u) << "it kept walking to new points";
    // The closest accepted point is 1.4 + 1.25 = 2.65 from the trigger's centre; 2.6 leaves a
    // small tolerance.
    for (std::size_t i = 1; i < goals.size(); ++i)  // the first point is taken untested
        EXPECT_GT(std::hypot(goals[i].x - 2.0f, goals[i].z), 2.6f) << "point " << i;
}

TEST(EnemyBehaviour, APatrolHemmedInByHotTriggersHeadsForItsOrigin) {
    CombatWorld w;
    // The trigger's radius of 8 covers the whole patrol square, whose corners are about 5.7 from
    // the centre, so no draw can pass the test.
    w.Start(
        {Ground(30), PlayerAt({25, 0, 25}), SpawnerAt({"S", {0, 0, 0}}), HotTrigger({0, 0, 0}, 8)});
    w.BakeNavmesh();
    w.StepSeconds(1.5f);
    Enemy& enemy = w.OnlyEnemy();
    // The first point is taken untested; every later draw is rejected until the bound.
    w.StepSeconds(8.0f);
    const engine::Vec3 at = enemy.transform().position();
    EXPECT_LT(std::hypot(at.x, at.z), 1.3f) << "the redraw gave up on the origin";
}

TEST(EnemyBehaviour, APlayerInTheLightIsNeverChasedAndLeavingItIsChasedAtFullSpeed) {
    CombatWorld w;
    Enemy& enemy = OneEnemy(w);
    w.Hero().InSafeZone = true;
    w.PlacePlayer(enemy.transform().position() + engine::Vec3(0, 0, 4));
    w.Step(30);
    // Seeing and chasing are separate: the target is taken even in the light, and only the change
    // of state is held back.
    ASSERT_EQ(enemy.Target.get(), &w.Hero()) << "it sees the player";
    EXPECT_STREQ(enemy.StateName, "PatrolState");
    EXPECT_NEAR(Agent(enemy).speed, 1.2f, 1e-4f);

    // The target is already held, so changing the flag is enough to start the chase in a single
    // step.
    w.Hero().InSafeZone = false;
    w.Step();
    EXPECT_STREQ(enemy.StateName, "FollowTargetState");
    EXPECT_NEAR(Agent(enemy).speed, 3.6f, 1e-4f);

    w.Hero().InSafeZone = true;
    w.Step();
    EXPECT_STREQ(enemy.StateName, "PatrolState") << "back in the light, the chase ends";
}

TEST(EnemyBehaviour, InReachItStrikesThroughItsBodyAgainAndAgain) {
    CombatWorld w;
    Enemy& enemy = OneEnemy(w, Json::array(), 4);
    w.HeroAnimator().SetEnabled(false);  // no swings back
    w.PlacePlayer(enemy.transform().position() + engine::Vec3(0, 0, 1.5f));
    // Allows a few frames for the target to be taken and the states to change. StateName is a C
    // string, so it is wrapped in std::string to compare the text and not the pointer.
    for (int i = 0; i < 10 && std::string(enemy.StateName) != "AttackTargetState"; ++i)
        w.Step();
    ASSERT_STREQ(enemy.StateName, "AttackTargetState");
    EXPECT_EQ(w.Animator(enemy).GetInteger("Attack"), 1);
    EXPECT_EQ(w.Animator(enemy).GetFloat("Move"), 0.0f);
    EXPECT_TRUE(enemy.UnitNavMesh()->Agent()->isStopped());
    w.StepSeconds(0.5f);
    EXPECT_EQ(w.HeroHealth().Health, 96.0f) << "the strike's impact dealt AttackDamage";
    // A strike lasts 0.55 s; "Attack" drops for a frame between strikes, or no new blow comes.
    w.StepSeconds(1.2f);
    EXPECT_EQ(w.HeroHealth().Health, 88.0f);
}

TEST(EnemyBehaviour, TheKillingBlowTurnsTheEnemyAwayAndALockedPlayerTakesNoBlow) {
    CombatWorld w;
    Enemy& enemy = OneEnemy(w, Json::array(), 4);
    w.HeroAnimator().SetEnabled(false);
    // Equal to the enemy's damage, so the first blow brings the health to exactly zero.
    w.HeroHealth().Health = 4;
    // As the death does: input locks, so that the enemy finds no new target meanwhile.
    w.scene().Module<engine::SignalHub>().Get<OnPlayerDeathSignal>().AddListener(
        [&w] { w.Game().InputDisable = true; });
    w.PlacePlayer(enemy.transform().position() + engine::Vec3(0, 0, 1.5f));
    w.StepSeconds(0.6f);
    EXPECT_EQ(w.HeroHealth().Health, 0.0f);
    EXPECT_TRUE(w.Game().PlayerIsDeath);
    EXPECT_FALSE(enemy.Target) << "it let go of the player it killed";
    w.StepSeconds(0.2f);
    EXPECT_STREQ(enemy.StateName, "PatrolState");

    // The lock of the death: strikes of an enemy that still has the player as target hurt nothing.
    w.Game().PlayerIsDeath = false;
    w.Game().InputDisable = false;
    w.HeroHealth().Health = 50;
    enemy.Target = &w.Hero();
    w.StepSeconds(1.5f);
    EXPECT_LT(w.HeroHealth().Health, 50.0f) << "without the lock it strikes";
    // Measured just before the lock. The 2 s that follow would hold three more strikes, so an
    // unchanged health shows that the lock stops the damage.
    const float before = w.HeroHealth().Health;
    w.Game().InputDisable = true;
    w.StepSeconds(2.0f);
    EXPECT_EQ(w.HeroHealth().Health, before);
}
