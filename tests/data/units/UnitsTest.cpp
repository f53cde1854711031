/*
 * Checks small rules of the game's units: when a unit is dead, how a drop item's value maps to a
 * tool and tier, which body an enemy shows, which animation events a listener accepts and whom an
 * enemy's sight reports. The first two need no scene; the rest load JSON objects into a test
 * world. The event tests collect what listeners hear as strings, so one comparison covers the
 * count, order and arguments of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/support/WorldScene.h"
#include "data/units/AnimationListener.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/FindPlayerTarget.h"
#include "data/units/Miner.h"
#include "data/units/Player.h"
#include "data/units/ToolKind.h"
#include "data/units/UnitNavMesh.h"
#include "engine/core/Random.h"

using world_test::WorldScene;

TEST(Damageble, IsDeadAtZeroHealthAndBelow) {
    // Zero itself is dead while 0.001 is still alive, so the check must not round or allow a
    // tolerance.
    const std::pair<float, bool> cases[] = {
        {0.0f, true}, {-3.0f, true}, {0.001f, false}, {40.0f, false}};
    for (const auto& [health, dead] : cases) {
        Damageble unit;
        unit.Health = health;
        EXPECT_EQ(unit.IsDeath(), dead) << "health " << health;
    }
}

TEST(DropItmes, ValueGivesKindByFivesAndTierFromOne) {
    struct Case {
        DropItmes item;
        ToolKind kind;
        int tier;
    };
    // Value / 5 gives the kind and value % 5 + 1 the tier: 7 is kind 1, an axe, of tier 2 + 1 = 3,
    // and 14 is a pick of tier 4 + 1 = 5.
    const Case cases[] = {
        {DropItmes::Sword1, ToolKind::Sword, 1},
        {DropItmes::Sword5, ToolKind::Sword, 5},
        {DropItmes::Axe1, ToolKind::Axe, 1},
        {static_cast<DropItmes>(7), ToolKind::Axe, 3},
        {DropItmes::Axe5, ToolKind::Axe, 5},
        {DropItmes::Pick1, ToolKind::Pick, 1},
        {static_cast<DropItmes>(14), ToolKind::Pick, 5},
    };
    for (const Case& c : cases) {
        const int value = static_cast<int>(c.item);
        EXPECT_EQ(KindOf(c.item), c.kind) << value;
        EXPECT_EQ(TierOf(c.item), c.tier) << value;
    }
}

namespace {

// An enemy with three hidden bodies, each with its own animator; the first one is in use.
constexpr const char* kEnemy = R"({"name": "Enemy", "components": [
    {"type": "UnitNavMesh", "Animator": {"path": "Body 0"},
     "EnemyVisual": [{"path": "Body 0"}, {"path": "Body 1"}, {"path": "Body 2"}]}],
  "children": [
    {"name": "Body 0", "active": false, "components": [{"type": "Animator"}]},
    {"name": "Body 1", "active": false, "components": [{"type": "Animator"}]},
    {"name": "Body 2", "active": false, "components": [{"type": "Animator"}]}]})";

}  // namespace

TEST(UnitNavMesh, ActivateShowsTheBodyDrawnAtRandomAndAnimatesIt) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        WorldScene world(seed);
        engine::GameObject& enemy = world.Load(kEnemy);
        // A second generator with the scene's seed predicts the draw. This holds only while
        // nothing else has drawn from the scene's generator before Activate; an earlier draw would
        // shift the result.
        const int expected = engine::Random(seed).RangeInt(0, 3);

        UnitNavMesh& unit = *enemy.GetComponent<UnitNavMesh>();
        unit.Activate();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& body = *enemy.FindChild("Body " + std::to_string(i));
            // The bodies are authored inactive, so an active one was switched on by Activate, and
            // the two others must stay hidden.
            EXPECT_EQ(body.activeSelf(), i == expected) << "seed " << seed << ", body " << i;
        }
        // The authored animator is that of Body 0, so Activate has to replace it when another body
        // is drawn.
        EXPECT_EQ(&unit.Animator()->gameObject(),
                  enemy.FindChild("Body " + std::to_string(expected)));
    }
}

TEST(UnitNavMesh, ActivateWithoutBodiesKeepsTheControllerAndDrawsNothing) {
    WorldScene world(7);
    engine::GameObject& player = world.Load(R"({"name": "Player", "components": [
        {"type": "Animator"}, {"type": "UnitNavMesh", "Animator": {"path": ""}}]})");
    UnitNavMesh& unit = *player.GetComponent<UnitNavMesh>();
    unit.Activate();
    EXPECT_EQ(unit.Animator().get(), player.GetComponent<engine::Animator>());
    // Both generators start from seed 7; if Activate had drawn a number, the scene's generator
    // would be one step ahead and the next values would normally differ.
    EXPECT_EQ(world.scene().random().RangeInt(0, 1000), engine::Random(7).RangeInt(0, 1000))
        << "the random sequence is untouched";
}

TEST(AnimationRelays, EachListenerTakesItsOwnClipEventsWithItsPointAndOwner) {
    WorldScene world;
    // Paths start at the loaded root, without its own name: even on Hero itself, the axe is
    // "Hero/Axe".
    engine::GameObject& root = world.Load(R"({"name": "Units", "children": [
      {"name": "Hero", "components": [{"type": "Miner"},
        {"type": "AnimationListener", "MinePoint": {"path": "Hero/Axe"}, "Miner": {"path": "Hero"}}],
       "children": [{"name": "Axe"}]},
      {"name": "Brute", "components": [{"type": "Enemy"},
        {"type": "EnemyAttackAnimationListener", "AttackPoint": {"path": "Brute/Club"},
         "Enemy": {"path": "Brute"}}],
       "children": [{"name": "Club"}]}]})");
    auto& miner = *root.FindChild("Hero")->GetComponent<AnimationListener>();
    auto& enemy = *root.FindChild("Brute")->GetComponent<EnemyAttackAnimationListener>();
    std::vector<std::string> heard;
    miner.OnAnimationEventPlayed.Add(
        [&](engine::Ref<engine::GameObject> point, engine::Ref<Miner> who) {
            heard.push_back(point->name() + " by " + who->gameObject().name());
        });
    enemy.OnAnimationEventPlayed.Add(
        [&](engine::Ref<engine::GameObject> point, engine::Ref<Enemy> who) {
            heard.push_back(point->name() + " by " + who->gameObject().name());
        });

    struct Case {
        engine::AnimationEventListener* listener;
        const char* method;
        bool taken;
    };
    // The miner's listener takes Strike and Swing, the enemy's takes Impact; a refused name
    // returns false and must raise no event, so five calls leave three entries.
    const Case cases[] = {{&miner, "Strike", true},
                          {&miner, "Swing", true},
                          {&miner, "Impact", false},
                          {&enemy, "Impact", true},
                          {&enemy, "Strike", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.listener->OnAnimationEvent(c.method), c.taken) << c.method;
    EXPECT_EQ(heard, (std::vector<std::string>{"Axe by Hero", "Axe by Hero", "Club by Brute"}));
}

TEST(FindPlayerTarget, ReportsThePlayerComingStayingAndLeavingButNoOneElse) {
    WorldScene world;
    // Sight reaches 2 units from the origin and the others have radius 0.5, so they touch it
    // within 2.5; at 10 units away both start outside.
    engine::GameObject& root = world.Load(R"({"name": "Field", "children": [
      {"name": "Brute", "components": [{"type": "Enemy"},
        {"type": "SphereCollider", "isTrigger": true, "radius": 2},
        {"type": "FindPlayerTarget", "Enemy": {"path": "Brute"}}]},
      {"name": "Hero", "position": [10, 0, 0],
       "components": [{"type": "Player"}, {"type": "SphereCollider", "radius": 0.5}]},
      {"name": "Deer", "position": [-10, 0, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}]}]})");
    auto& sight = *root.FindChild("Brute")->GetComponent<FindPlayerTarget>();
    std::vector<std::string> heard;
    sight.OnFindTarget.Add([&](engine::Ref<Player> p, engine::Ref<Enemy> e) {
        heard.push_back("find " + p->gameObject().name() + " for " + e->gameObject().name());
    });
    sight.OnLostTarget.Add(
        [&](engine::Ref<Enemy> e) { heard.push_back("lost for " + e->gameObject().name()); });

    // Inside the trigger, 1 unit away, but without a Player component.
    root.FindChild("Deer")->transform().SetPosition({0, 0, 1});
    world.Step(3);
    EXPECT_TRUE(heard.empty()) << "only the player is a target";

    root.FindChild("Hero")->transform().SetPosition({1, 0, 0});
    world.Step(3);  // enter, then two stays
    // The find event repeats for each frame the player stays inside, so a listener must cope with
    // repeated calls.
    EXPECT_EQ(heard, std::vector<std::string>(3, "find Hero for Brute"));

    heard.clear();
    root.FindChild("Hero")->transform().SetPosition({10, 0, 0});
    // The deer leaves in the same step, so a report for it would show up as a second entry.
    root.FindChild("Deer")->transform().SetPosition({-10, 0, 0});
    world.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"lost for Brute"});
}
