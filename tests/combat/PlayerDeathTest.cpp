/*
 * Tests what follows the player's death, and the healing that shares the same health and bar.
 * Die() leaves the health, the flag and the signal as a killing blow would. PlayerDeathSystem then
 * locks input, sets the death animation and, three seconds later, puts the player back with full
 * health at a lighthouse or at the level start. While the player lives, the same system restores
 * health in the light as long as the sword is away.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/PlayerDeathSystem.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Player.h"
#include "engine/anim/Animator.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

// Where the hero's node stands in the level, and so where the player returns when no lighthouse is
// active.
const engine::Vec3 kStart{2, 0, -30};
const engine::Vec3 kOffset{0, 0, -4};

// A lighthouse standing at `at`: only its building's Activate matters here.
Json Tower(const std::string& name, engine::Vec3 at, bool active) {
    // Building and Lighthouse sit on one node, so the lighthouse's reference to its building is
    // the node's own path.
    return Node(name,
                {{{"type", "Building"}, {"Activate", active}},
                 {{"type", "Lighthouse"}, {"Building", Path(name)}}},
                Json::array(), {at.x, at.y, at.z});
}

// The player with health 100 of 100, its bar and the real animator controller.
Json Hero() {
    // The references are paths from the level's root, so they must match the names of the nested
    // nodes. The bar starts hidden.
    return Node(
        "Player",
        {{{"type", "Player"}, {"UnitNavMesh", Path("Player")}, {"Damageble", Path("Player")}},
         {{"type", "UnitNavMesh"}, {"Animator", Path("Player/Model")}},
         {{"type", "Damageble"},
          {"Health", 100},
          {"HealthMaximum", 100},
          {"HealthBar", Path("Player/Bar")},
          {"HealthBarFill", Path("Player/Bar/Fill")}}},
        {Node("Model", {{{"type", "Animator"}, {"controller", "Animation/Player"}}}),
         Hidden(Node("Bar", Json::array(), {Node("Fill", {{{"type", "Image"}}})}))},
        {kStart.x, kStart.y, kStart.z});
}

class PlayerDeath : public ::testing::Test {
  protected:
    void Launch(bool first, bool second, bool third) {
        Json config = DefaultConfig();
        // Health per second; the healing tests count on 8.
        config["PlayerHealthRestorationRate"] = 8;
        // Replaces the world of an earlier Launch in the same test. Pointers into the old one end
        // with it, and `system` is set anew in the callback below.
        world = std::make_unique<IslandWorld>(config);
        world->Launch(
            LevelNode({Hero(), Tower("L0", {0, 0, -40}, first), Tower("L1", {60, 0, 20}, second),
                       Tower("L2", {-50, 0, 40}, third)}),
            [this](engine::GameObject& state) {
                system = &IslandWorld::Add<PlayerDeathSystem>(state);
                system->offset = kOffset;
            });
    }
    // What the damage system does when the player's health runs out.
    void Die() {
        // Health and flag are set before the signal goes out, so that its listeners already find
        // the player dead.
        Health().Health = 0;
        world->Game().PlayerIsDeath = true;
        world->scene().Module<engine::SignalHub>().Get<OnPlayerDeathSignal>().Dispatch();
    }
    Damageble& Health() { return world->Get<Damageble>("Player"); }
    engine::Animator& Animator() { return world->Get<engine::Animator>("Player/Model"); }
    engine::Vec3 At() { return world->Hero().transform().position(); }

    std::unique_ptr<IslandWorld> world;
    PlayerDeathSystem* system = nullptr;
};

void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PlayerDeath, DeathHoldsForThreeSecondsThenRespawnsAtHighestActiveLighthouse) {
    // From (-30, 0, 10) the first lighthouse is about 58 away and the second about 91, and all
    // stand at height 0. Returning at the second shows that neither distance nor height decides,
    // but the order of the active ones.
    Launch(true, true, false);
    world->PlacePlayer({-30, 0, 10});
    Die();
    world->Step();
    EXPECT_TRUE(world->Game().InputDisable);
    EXPECT_TRUE(Animator().GetBool("Death"));

    // Still under three seconds with the one step before it; the 0.15 s further down carries the
    // time past the mark.
    world->StepSeconds(2.9f);
    EXPECT_TRUE(world->Game().PlayerIsDeath);
    ExpectNear(At(), {-30, 0, 10});
    EXPECT_FLOAT_EQ(Health().Health, 0);

    world->StepSeconds(0.15f);
    // (60, 0, 20) plus the offset of (0, 0, -4) gives (60, 0, 16).
    ExpectNear(At(), engine::Vec3(60, 0, 20) + kOffset);
    EXPECT_FLOAT_EQ(Health().Health, 100);
    EXPECT_FALSE(world->Game().PlayerIsDeath);
    EXPECT_FALSE(world->Game().InputDisable);
    EXPECT_FALSE(Animator().GetBool("Death"));
    // The bar stays as the death left it until the next damage or healing step.
    EXPECT_FALSE(world->Find("Player/Bar").activeSelf());
}

TEST_F(PlayerDeath, WithNoLighthouseActiveThePlayerComesBackAtTheLevelStart) {
    Launch(false, false, false);
    world->PlacePlayer({-30, 0, 10});
    Die();
    world->StepSeconds(3.05f);
    // The offset belongs to lighthouses only and is not added to the level start.
    ExpectNear(At(), kStart);
    EXPECT_FLOAT_EQ(Health().Health, 100);
}

TEST_F(PlayerDeath, HealsInTheLightOutOfCombatUpToTheMaximum) {
    struct Case {
        const char* name;
        bool inLight, inCombat, dead;
        float after;  // health one second later, from 50
    };
    // At 8 per second the one healing case goes from 50 to 58; each of the others breaks one
    // condition and must stay at 50.
    for (const Case c :
         {Case{"in the light", true, false, false, 58}, Case{"sword out", true, true, false, 50},
          Case{"in the dark", false, false, false, 50}, Case{"dead", true, false, true, 50}}) {
        SCOPED_TRACE(c.name);
        Launch(true, false, false);
        // Set after Launch, because each case gets a new world with its own player and game data.
        world->Hero().InSafeZone = c.inLight;
        world->Game().PlayerInCombatState = c.inCombat;
        // Only the flag is set and no signal is sent, so this case tests the block on healing and
        // not the respawn.
        world->Game().PlayerIsDeath = c.dead;
        Health().Health = 50;
        world->StepSeconds(1.0f);
        EXPECT_NEAR(Health().Health, c.after, 0.2f);
    }
}

TEST_F(PlayerDeath, HealingShowsTheBarWhileHurtAndHidesItAtFullHealth) {
    Launch(true, false, false);
    world->Hero().InSafeZone = true;
    Health().Health = 96;
    world->Step();
    EXPECT_TRUE(world->Find("Player/Bar").activeSelf());
    EXPECT_NEAR(world->Get<engine::UiImage>("Player/Bar/Fill").fillAmount, 0.96f, 0.01f);

    // 96 + 8 would be 104, so this second also shows that the health stops at the maximum.
    world->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Health().Health, 100);
    EXPECT_FALSE(world->Find("Player/Bar").activeSelf());
    EXPECT_FLOAT_EQ(world->Get<engine::UiImage>("Player/Bar/Fill").fillAmount, 1.0f);
}

}  // namespace
