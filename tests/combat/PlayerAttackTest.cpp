/*
 * Tests the player's side of a fight: the queue of enemies in reach, the sword coming out and
 * going away, and what a swing does to the one it hits. The Fight helper builds the enemies and
 * switches off the hero's animator, so the tests raise the trigger events and deal the swings
 * themselves. An enter event only queues an enemy, and the next step starts the fight and picks
 * the target. Leaving, a kill and the player's death act at once, without waiting for a step.
 */
#include <gtest/gtest.h>

#include "combat/support/CombatWorld.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/units/AnimationListener.h"
#include "data/units/Miner.h"
#include "engine/signal/SignalHub.h"
#include "framework/utils/CollisionListener.h"

using namespace combat_test;

namespace {

struct Fight {
    CombatWorld w;
    // Collected once after the build and not updated, so an entry must not be used after the frame
    // in which its enemy is destroyed.
    std::vector<Enemy*> enemies;

    // Enemies at `count` spawners in a row north of a player who stands still and swings only
    // when told.
    explicit Fight(int count, Json extra = Json::array(), engine::Vec3 hero = {0, 0, 0}) {
        Json children = {PlayerAt(hero)};
        // Spawners stand at x 30, 38, 46 and so on, all at z 30, out of the player's reach until a
        // test brings an enemy in.
        for (int i = 0; i < count; ++i)
            children.push_back(SpawnerAt({"S" + std::to_string(i), {30.0f + 8 * i, 0, 30}}));
        for (const Json& e : extra)
            children.push_back(e);
        w.Start(children);
        // Switched off before any time passes, so that no swing of the hero's own can disturb the
        // counts.
        w.HeroAnimator().SetEnabled(false);
        w.StepSeconds(1.5f);
        enemies = w.Enemies();
    }
    PlayerAttackSystem& attack() { return w.System<PlayerAttackSystem>(); }
    // Raises the listener's event directly, so an enemy can be queued wherever it stands.
    void Enter(Enemy& e) { w.Hero().CombatListener()->TriggerEnterEvent.Raise(e.gameObject()); }
    void Exit(Enemy& e) { w.Hero().CombatListener()->TriggetExitEvent.Raise(e.gameObject()); }
    bool SwordOut() { return w.Hero().Miner()->Sword()->activeSelf(); }
    // A swing with the enemy right at the swing point.
    void SwingAt(Enemy& e) {
        // The swing is given a point and no enemy, so the enemy has to be moved there before the
        // damage is dealt.
        const auto& point = w.Hero().AnimationListener()->MinePoint();
        e.transform().SetPosition(point->transform().position());
        attack().DealDamage(point, w.Hero().Miner());
    }
};

}  // namespace

TEST(PlayerAttack, LeavingTheTriggerStopsTheFightWhichResumesNextFrame) {
    Fight f(2);
    f.Enter(*f.enemies[0]);
    f.Enter(*f.enemies[1]);
    EXPECT_FALSE(f.w.Game().PlayerInCombatState) << "the fight starts in the update";
    f.w.Step();
    EXPECT_TRUE(f.w.Game().PlayerInCombatState);
    EXPECT_TRUE(f.SwordOut());
    EXPECT_EQ(f.w.HeroAnimator().GetInteger("AttackNumber"), 1);
    EXPECT_EQ(f.w.Game().TargetEnemy.get(), f.enemies[1]) << "the most recently queued";

    // The other enemy is still queued, yet the fight ends at once; the next update starts it again
    // with the one left.
    f.Exit(*f.enemies[1]);
    EXPECT_FALSE(f.w.Game().PlayerInCombatState);
    EXPECT_FALSE(f.SwordOut());
    EXPECT_EQ(f.w.HeroAnimator().GetInteger("AttackNumber"), 0);
    f.w.Step();
    EXPECT_TRUE(f.w.Game().PlayerInCombatState);
    EXPECT_EQ(f.w.Game().TargetEnemy.get(), f.enemies[0]);
}

TEST(PlayerAttack, KillingTheTargetKeepsTheSwordOutForTheLastQueued) {
    Fight f(3);
    for (Enemy* e : f.enemies)
        f.Enter(*e);
    f.w.Step();
    // More than the 30 health of these enemies, so each swing below kills.
    f.w.Game().PlayerAttackDamage = 100;
    Enemy& first = *f.enemies[0];
    f.SwingAt(first);
    EXPECT_TRUE(f.SwordOut());
    EXPECT_TRUE(f.w.Game().PlayerInCombatState);
    EXPECT_EQ(f.w.Game().TargetEnemy.get(), f.enemies[2]);
    EXPECT_EQ(f.attack().Targets().size(), 2u) << "the dead one left the queue";

    // No step runs between these kills, so the queue has to shrink and the sword go away within
    // the swings themselves.
    f.SwingAt(*f.enemies[2]);
    f.SwingAt(*f.enemies[1]);
    EXPECT_TRUE(f.attack().Targets().empty());
    EXPECT_FALSE(f.SwordOut());
    EXPECT_FALSE(f.w.Game().PlayerInCombatState);
}

TEST(PlayerAttack, ASwingDealsTheSwordsDamageAndKnocksTheEnemyAheadOfThePlayer) {
    struct Case {
        float itemDamage;  // 0: no sword item
        float expected;
    };
    // The item's damage adds to the player's own: 10 + 0 leaves the enemy 20 of its 30 health, and
    // 10 + 6 leaves it 14.
    for (const Case c : {Case{0, 10}, Case{6, 16}}) {
        SCOPED_TRACE(c.itemDamage);
        Fight f(1);
        f.w.Game().PlayerAttackDamage = 10;
        if (c.itemDamage > 0) {
            f.w.Record().SwordItemData = std::make_shared<Corvel::ItemData>();
            f.w.Record().SwordItemData->DamageEffect = c.itemDamage;
        }
        f.w.Hero().transform().SetEulerAngles({0, 90, 0});  // facing +X
        Enemy& enemy = *f.enemies[0];
        // The counter is compared with its value before the swing, so pulses from the setup do not
        // matter.
        const int pulses = f.w.world.haptics().pulseCount();
        f.SwingAt(enemy);
        EXPECT_EQ(enemy.Damageble()->Health, 30.0f - c.expected);
        EXPECT_EQ(enemy.Target.get(), &f.w.Hero()) << "a struck enemy chases";
        EXPECT_EQ(f.w.world.haptics().pulseCount(), pulses + 1);
        // Gives the knock time to finish. The hero stands at the origin facing +X, so x reads
        // directly as the distance ahead of the player.
        f.w.StepSeconds(0.6f);
        const engine::Vec3 at = enemy.transform().position();
        EXPECT_NEAR(at.x, 1.8f, 0.05f) << "KnockPowerPerShoot ahead along the facing";
        EXPECT_NEAR(at.z, 0.0f, 0.05f);
    }
}

TEST(PlayerAttack, AKnockBackNeverEndsOffTheGround) {
    Fight f(1, {Ground(10)}, {9.5f, 0, 0});
    // The ground ends at x = 10. A knock to 1.8 ahead of the hero at 9.5 would end at 11.3, beyond
    // the edge.
    f.w.BakeNavmesh();
    f.w.Hero().transform().SetEulerAngles({0, 90, 0});  // facing the sea, 0.5 from the edge
    Enemy& enemy = *f.enemies[0];
    f.SwingAt(enemy);
    f.w.StepSeconds(0.6f);
    const engine::Vec3 at = enemy.transform().position();
    EXPECT_LE(at.x, 10.0f) << "pulled back onto the walkable ground";
    EXPECT_GT(at.x, 8.5f);
    EXPECT_TRUE(enemy.UnitNavMesh()->Agent()->enabled()) << "back on the navmesh";
}

TEST(PlayerAttack, ASwingWhileChoppingHitsTheEnemyTooAndDeathStopsTheFight) {
    Fight f(1);
    f.w.Game().PlayerAttackDamage = 5;
    Enemy& enemy = *f.enemies[0];
    // Moved by hand instead of through SwingAt, which would deal the damage itself; here it has to
    // come from the animation event.
    enemy.transform().SetPosition(
        f.w.Hero().AnimationListener()->MinePoint()->transform().position());
    // The chop's strike event, not a sword swing.
    f.w.Hero().AnimationListener()->OnAnimationEvent("Strike");
    EXPECT_EQ(enemy.Damageble()->Health, 25.0f);

    f.Enter(enemy);
    f.w.Step();
    ASSERT_TRUE(f.w.Game().PlayerInCombatState);
    // The signal alone has to end the fight; the flag set after it is what keeps new enemies out
    // of the queue.
    f.w.scene().Module<engine::SignalHub>().Get<OnPlayerDeathSignal>().Dispatch();
    f.w.Game().PlayerIsDeath = true;
    EXPECT_FALSE(f.w.Game().PlayerInCombatState);
    EXPECT_FALSE(f.SwordOut());
    // Compared with its own earlier size, so the check holds whether or not the death empties the
    // queue.
    const std::size_t queued = f.attack().Targets().size();
    f.Enter(enemy);
    EXPECT_EQ(f.attack().Targets().size(), queued) << "a dead player queues nobody";
}
