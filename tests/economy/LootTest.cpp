/*
 * Tests loot from the chance roll to the saved claim, mostly in a small launched scene. A kill is
 * played by sending its two signals, which leave coins and perhaps a tool. The tool can be taken
 * once it has landed; touching it opens a window that stops game time, and the claim button equips
 * the tool and starts time again. The type is recorded only when the claim flight lands, and
 * pickups stay locked for a while after that. Tests therefore have to step time in this order, and
 * two lists carry the state between steps: the tools in the world and the player's ToolsDropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "app/StateDump.h"
#include "data/signals/DropItemChanceSignal.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/units/DropItem.h"
#include "data/units/Enemy.h"
#include "data/world/Backpack.h"
#include "data/world/PickUpItem.h"
#include "economy/DropItemsSystem.h"
#include "economy/ItemBonus.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"

using economy_test::EconomyWorld;

namespace {

TEST(LootRoll, ChancesOneAndFourGiveTenFortyAndFiftyPercent) {
    // 40 000 seeded draws: one standard deviation of a share is at most 0.25 %; 1 % is four.
    constexpr int kDraws = 40000;
    constexpr float kTolerance = 0.01f;
    // The fixed seed makes the counts the same on each run, so the tolerance cannot fail now and
    // then.
    engine::Random random(7);
    const std::array<float, 2> probs{1.0f, 4.0f};
    std::array<int, 3> counts{};  // item 0, item 1, nothing
    for (int i = 0; i < kDraws; ++i) {
        const int index = loot::Choose(probs, random);
        // The bounds are asserted before the index is used, because a value above 1 would land in
        // the wrong slot or outside the array. The result -1, nothing chosen, is counted in slot
        // 2.
        ASSERT_GE(index, -1);
        ASSERT_LE(index, 1);
        ++counts[index < 0 ? 2 : static_cast<std::size_t>(index)];
    }
    EXPECT_NEAR(counts[0] / float(kDraws), 0.10f, kTolerance);
    EXPECT_NEAR(counts[1] / float(kDraws), 0.40f, kTolerance);
    EXPECT_NEAR(counts[2] / float(kDraws), 0.50f, kTolerance);

    // With no chances to choose from, the answer must be -1 on every draw, not just by luck on
    // one.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(loot::Choose({}, random), -1);
}

TEST(LootBonus, TextsAndMiningSpeedFollowWhatTheWindowAnnounces) {
    struct Case {
        float axe, pick, damage;
        const char* text;
        // One tenth of the record's speed value is added to 1: 0.25 gives 1.025 and 1.5 gives
        // 1.15, so a speed of 2 becomes 2.3.
        float speedFactor;  // on the upgrade's speed, for an axe or pick record
    };
    // The last case carries both kinds of bonus: the text names only the damage, yet the speed of
    // 1 still raises the factor to 1.1.
    for (const Case c :
         {Case{0, 0, 5, "+5 DAMAGE", 1.0f}, Case{0, 0.25f, 0, "+2.5% SPEED", 1.025f},
          Case{1.5f, 0, 0, "+15% SPEED", 1.15f}, Case{0, 0.55f, 0, "+5.5% SPEED", 1.055f},
          Case{0, 0, 0, "", 1.0f}, Case{1, 0, 3, "+3 DAMAGE", 1.1f}}) {
        auto item = std::make_shared<Corvel::ItemData>();
        item->AxeSpeed = c.axe;
        item->PickSpeed = c.pick;
        item->DamageEffect = c.damage;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(loot::BonusText(*item), c.text);
        EXPECT_FLOAT_EQ(loot::WithToolBonus(2.0f, item), 2.0f * c.speedFactor);
    }
    // Without a record the speed comes back unchanged.
    EXPECT_FLOAT_EQ(loot::WithToolBonus(2.0f, nullptr), 2.0f);
}

// The player at the origin with a pickup trigger and two tools of each kind in its packs; two
// enemies far off: one with a drop list of one sure-looking tool, one with none.
const char* kLootScene = R"({
  "name": "World",
  "children": [
    {"name": "Root", "components": [{"type": "UIManager"}, {"type": "Bootstrap"}]},
    {"name": "Installers", "components": [
      {"type": "GameStateInstaller"}, {"type": "PlayerDataInstaller"},
      {"type": "InjectionsInstaller"}]},
    {"name": "Level", "components": [{"type": "Level", "Player": {"path": "Level/Player"}}],
     "children": [
      {"name": "Player", "components": [
        {"type": "Player", "UnitNavMesh": {"path": "Level/Player"},
         "PickupListener": {"path": "Level/Player/Pickup"},
         "SwordHolder": {"path": "Level/Player/Sword"}, "AxeHolder": {"path": "Level/Player/Axe"},
         "PickHolder": {"path": "Level/Player/Pick"}},
        {"type": "UnitNavMesh", "Animator": {"path": "Level/Player/Model"}}],
       "children": [
        {"name": "Model", "components": [{"type": "Animator", "controller": "Animation/Player"}]},
        {"name": "Pickup", "components": [
          {"type": "PickupListener"}, {"type": "SphereCollider", "isTrigger": true, "radius": 1}]},
        {"name": "Sword", "components": [{"type": "ToolPack", "ToolHolders": [
          {"path": "Level/Player/Sword/S1"}, {"path": "Level/Player/Sword/S2"}]}],
         "children": [
          {"name": "S1", "active": false, "components": [{"type": "ToolHolder", "ItemType": "Sword1"}]},
          {"name": "S2", "components": [{"type": "ToolHolder", "ItemType": "Sword2"}]}]},
        {"name": "Axe", "components": [{"type": "ToolPack", "ToolHolders": [
          {"path": "Level/Player/Axe/A1"}, {"path": "Level/Player/Axe/A3"}]}],
         "children": [
          {"name": "A1", "active": false, "components": [{"type": "ToolHolder", "ItemType": "Axe1"}]},
          {"name": "A3", "components": [{"type": "ToolHolder", "ItemType": "Axe3"}]}]},
        {"name": "Pick", "components": [{"type": "ToolPack", "ToolHolders": [
          {"path": "Level/Player/Pick/P1"}, {"path": "Level/Player/Pick/P2"}]}],
         "children": [
          {"name": "P1", "active": false, "components": [{"type": "ToolHolder", "ItemType": "Pick1"}]},
          {"name": "P2", "components": [{"type": "ToolHolder", "ItemType": "Pick2"}]}]}]},
      {"name": "Armed", "position": [20, 0, 0], "components": [
        {"type": "Enemy", "MoneyRewardCount": 2, "DropItems": [{"asset": "Prefabs/Items/Axe3"}]}]},
      {"name": "Bare", "position": [-20, 0, 0], "components": [
        {"type": "Enemy", "MoneyRewardCount": 3, "DropItems": []}]}
    ]},
    {"name": "Game", "components": [{"type": "GameStateComponent", "id": "Game"}], "children": [
      {"name": "StandIn", "components": [
        {"type": "LevelStandInSystem", "level": {"path": "Level"}}]},
      {"template": "Systems/Economy"}
    ]}
  ]
})";

// Given to both the first launch and the relaunch, so that the two starts differ only in what was
// saved.
const engine::Json kLootConfig = {{"DollarPickUpPrefab", "Prefabs/Pieces/Coin"}};

// Gives each test its own freshly launched game with the small scene. The helpers look objects up
// at the time of the call, so they keep working after a relaunch, while references a test took
// earlier do not carry over.
class Loot : public ::testing::Test {
  protected:
    void SetUp() override { game.Launch(kLootConfig, kLootScene); }

    engine::Ref<Enemy> EnemyAt(const std::string& name) {
        return game.Object("World/Level/" + name).GetComponent<Enemy>();
    }
    // Sends only the signals that follow a death, coins first and then the drop roll. The enemy
    // itself takes no damage and stays in the scene, which is what lets a test kill the same one a
    // hundred times.
    void Kill(const std::string& name) {
        auto& hub = game.world.scene->Module<engine::SignalHub>();
        hub.Get<OnCreateMoneyAfterEnemyDeathSignal>().Dispatch(EnemyAt(name));
        hub.Get<DropItemChanceSignal>().Dispatch(EnemyAt(name));
    }
    // Searches from every root of the scene. Objects already marked for destruction can still be
    // found there, so they are left out; otherwise a tool just picked up would count as lying in
    // the world.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (engine::GameObject* root : game.world.scene->roots())
            if (!root->destroyRequested())
                for (T* c : root->GetComponentsInChildren<T>(true))
                    if (!c->gameObject().destroyRequested()) out.push_back(c);
        return out;
    }
    // World tools only: the window's copy sits under the economy template.
    std::vector<DropItem*> WorldTools() {
        std::vector<DropItem*> out;
        // A tool in the world is told apart by having no parent, so one that a test places must
        // also be a root object to be counted.
        for (DropItem* tool : Live<DropItem>())
            if (!tool->gameObject().parent()) out.push_back(tool);
        return out;
    }
    // Kills the armed enemy until its tool drops (the roll is seeded, so this is bounded).
    DropItem& KillUntilDrop() {
        // No step runs between kills, so the loop relies on the tool being created while the
        // signal is dispatched. A tool that already lies in the world is returned without any
        // kill.
        for (int i = 0; i < 100 && WorldTools().empty(); ++i)
            Kill("Armed");
        // Throws instead of using a gtest assertion, since a fatal assertion needs a void function
        // and this one must return a reference.
        if (WorldTools().empty()) throw std::runtime_error("no tool dropped in 100 rolls");
        return *WorldTools().front();
    }
    // Puts the player straight on the item and steps so that the trigger contact can be noticed.
    // This does nothing while a window holds game time still.
    void WalkOnto(const engine::GameObject& item) {
        game.Game().Player->transform().SetPosition(item.transform().position());
        game.world.Step(3);
    }
    DropItemsSystem& Drops() {
        return *game.Economy("DropItemsSystem").GetComponent<DropItemsSystem>();
    }
    bool WindowShown() { return game.Economy("ItemCanvas/ItemWindow").activeSelf(); }
    float TimeScale() { return game.world.scene->time().timeScale; }
    bool Shown(const std::string& holder) {
        return game.Object("World/Level/Player/" + holder).activeSelf();
    }
    // Counts exact matches of the whole message, not lines that contain it.
    int Logged(const std::string& line) {
        return static_cast<int>(
            std::count_if(game.world.log->entries.begin(), game.world.log->entries.end(),
                          [&](const engine::LogEntry& e) { return e.message == line; }));
    }

    EconomyWorld game;
};

TEST_F(Loot, StartGivesTierOneRecordsAndShowsTierOneTools) {
    // The scene sets these tier-one holders inactive and the higher ones active, so the test
    // passes only if the start itself switches them over.
    for (const auto* holder : {"Sword/S1", "Axe/A1", "Pick/P1"})
        EXPECT_TRUE(Shown(holder)) << holder;
    for (const auto* holder : {"Sword/S2", "Axe/A3", "Pick/P2"})
        EXPECT_FALSE(Shown(holder)) << holder;
    ASSERT_TRUE(game.Player().SwordItemData && game.Player().AxeItemData &&
                game.Player().PickItemData);
    EXPECT_EQ(game.Player().SwordItemData->ItemType, DropItmes::Sword1);
    EXPECT_EQ(game.Player().AxeItemData->ItemType, DropItmes::Axe1);
    EXPECT_EQ(game.Player().PickItemData->ItemType, DropItmes::Pick1);
}

TEST_F(Loot, AnEnemyWithNoDropListLeavesItsCoinsOnly) {
    Kill("Bare");
    game.world.StepSeconds(0.6f);
    const auto coins = Live<PickUpItem>();
    // The count comes from the enemy's MoneyRewardCount of 3, and the coins must have settled
    // around its position at x -20.
    ASSERT_EQ(coins.size(), 3u);
    for (const PickUpItem* coin : coins) {
        EXPECT_EQ(coin->ResourceType(), ResourceType::Money);
        const engine::Vec3 at = coin->transform().position();
        EXPECT_NEAR(at.x, -20.0f, 0.1f);
        EXPECT_NEAR(at.y, 0.3f, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 0.1f);
    }
    EXPECT_TRUE(WorldTools().empty());
    // An empty drop list still goes through the roll, which logs its one empty result.
    EXPECT_EQ(Logged("Dont drop item"), 1);
}

TEST_F(Loot, ADroppedToolLandsThenCanBeTakenAndClaimed) {
    DropItem& tool = KillUntilDrop();
    EXPECT_EQ(game.world.analytics().sent().back().name, "upgrade_Axe3_lvl3_enemy");
    EXPECT_FALSE(tool.Available);
    WalkOnto(tool.gameObject());  // still landing: nothing happens
    EXPECT_FALSE(WindowShown());
    // The player steps away during the landing, so that the next WalkOnto makes a new contact
    // instead of continuing the old one.
    game.Game().Player->transform().SetPosition({0, 0, 0});
    game.world.StepSeconds(2.1f);
    ASSERT_TRUE(tool.Available);

    const int pulses = game.world.haptics().pulseCount();
    WalkOnto(tool.gameObject());
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Drops().takingItem);
    // The tool's AxeSpeed is 1.5, shown as 15 %; the same value multiplies the animator's speed by
    // 1.15 after the claim.
    EXPECT_EQ(game.TextAt("ItemCanvas/ItemWindow/Banner/Effect"), "+15% SPEED");
    EXPECT_EQ(game.Ui("ItemCanvas/ItemWindow/Banner/Icon").GetComponent<engine::UiImage>()->sprite,
              "axe");
    EXPECT_EQ(game.world.haptics().pulseCount(), pulses + 1);
    // The tool has left the world list by now, so the test goes on with the window's copy in
    // dropItem and no longer uses its reference to the first one.
    EXPECT_TRUE(WorldTools().empty());
    ASSERT_TRUE(Drops().dropItem);
    EXPECT_FLOAT_EQ(Drops().dropItem->transform().localScale().x, 140.0f);

    game.Tap("ItemCanvas/ItemWindow/ClaimButton");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(game.Player().AxeItemData->ItemType, DropItmes::Axe3);
    EXPECT_TRUE(Shown("Axe/A3"));
    EXPECT_FALSE(Shown("Axe/A1"));
    auto& animator = *game.Object("World/Level/Player/Model").GetComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(animator.GetFloat("Axe Speed"), game.Game().AxeSpeed * 1.15f);
    EXPECT_TRUE(game.Player().ToolsDropped.empty());  // only once the claim flight lands

    game.world.StepSeconds(0.8f);
    // 7 is the number of Axe3 in ToolsDropped. The live record and the stored one are both
    // checked, because the claim has to be saved as soon as the flight lands.
    EXPECT_EQ(game.Player().ToolsDropped, std::vector<std::int32_t>{7});
    EXPECT_EQ(game.StoredRecord()->ToolsDropped, std::vector<std::int32_t>{7});
    // The lock outlasts the landing: it still holds at 0.8 s after the claim and must be gone at
    // 2.9 s.
    EXPECT_TRUE(Drops().takingItem);
    game.world.StepSeconds(2.1f);
    EXPECT_FALSE(Drops().takingItem);
}

TEST_F(Loot, ASecondToolDuringTheWindowOrRightAfterAClaimStaysOnTheGround) {
    DropItem& first = KillUntilDrop();
    game.world.StepSeconds(2.1f);
    auto& second = game.world.Instantiate("Prefabs/Items/Sword3");
    second.transform().SetPosition({0, 0, 30});
    // Set by hand, so this tool can be taken without the landing that a real drop goes through.
    second.GetComponent<DropItem>()->Available = true;

    WalkOnto(first.gameObject());
    ASSERT_TRUE(WindowShown());
    // Game time stands still, so no trigger pass runs: hand the contact over directly.
    Drops().PickupListener_TriggerEnterEvent(second);
    EXPECT_FALSE(second.destroyRequested());
    EXPECT_EQ(game.TextAt("ItemCanvas/ItemWindow/Banner/Effect"), "+15% SPEED");

    game.Game().Player->transform().SetPosition({0, 0, 0});
    game.Tap("ItemCanvas/ItemWindow/ClaimButton");
    game.world.StepSeconds(0.8f + 1.5f);  // landed, and 1.5 s of the 2 s after it
    WalkOnto(second);
    EXPECT_FALSE(WindowShown());
    // A refused tool must stay available, or it could not be taken once the lock ends.
    EXPECT_TRUE(second.GetComponent<DropItem>()->Available);

    // Leaving and coming back is needed because the pickup reacts to entering the trigger. The
    // wait brings the time since the claim past 2.9 s, beyond the lock.
    game.Game().Player->transform().SetPosition({0, 0, 0});
    game.world.StepSeconds(0.6f);
    WalkOnto(second);
    EXPECT_TRUE(WindowShown());
    // The damage text belongs to Sword3, which shows that the window now presents the second tool
    // and not the first again.
    EXPECT_EQ(game.TextAt("ItemCanvas/ItemWindow/Banner/Effect"), "+9 DAMAGE");
}

TEST_F(Loot, AClaimedTypeNeverDropsAgain) {
    // Axe3 is the only entry in the armed enemy's list, so once it counts as claimed no kill may
    // leave a tool.
    game.Player().ToolsDropped = {static_cast<std::int32_t>(DropItmes::Axe3)};
    for (int i = 0; i < 100; ++i)
        Kill("Armed");
    EXPECT_TRUE(WorldTools().empty());
    // Every roll still happens: the ones that come up empty are logged, the others are not.
    const int emptyRolls = Logged("Dont drop item");
    EXPECT_GT(emptyRolls, 0);
    EXPECT_LT(emptyRolls, 100);
}

TEST_F(Loot, AClaimSurvivesARestartWithTierOneToolsShownAndItsBonusKept) {
    DropItem& tool = KillUntilDrop();
    game.world.StepSeconds(2.1f);
    WalkOnto(tool.gameObject());
    game.Tap("ItemCanvas/ItemWindow/ClaimButton");
    // Long enough for the claim flight to land; before that the type is not yet in ToolsDropped
    // and the restart would not find it.
    game.world.StepSeconds(1.0f);

    game.Relaunch(kLootConfig, kLootScene);
    EXPECT_EQ(game.Player().ToolsDropped, std::vector<std::int32_t>{7});
    EXPECT_TRUE(Shown("Axe/A1"));
    EXPECT_FALSE(Shown("Axe/A3"));
    // The type goes back to tier one while the bonus stays: AxeSpeed is still 1.5, so the animator
    // again gets 1.15 times the base speed.
    EXPECT_EQ(game.Player().AxeItemData->ItemType, DropItmes::Axe1);
    EXPECT_FLOAT_EQ(game.Player().AxeItemData->AxeSpeed, 1.5f);
    auto& animator = *game.Object("World/Level/Player/Model").GetComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(animator.GetFloat("Axe Speed"), game.Game().AxeSpeed * 1.15f);
}

TEST_F(Loot, DumpListsPacksAndToolsOnTheGroundAndNamesTheClaimedTools) {
    auto& pack = game.world.Instantiate("Prefabs/Pieces/Backpack");
    pack.transform().SetPosition({5, 0, 5});
    // Three different amounts, so that a dump that mixed up coins, wood and stone would be caught.
    pack.GetComponent<Backpack>()->BackpackData = {4, 7, 2};    // coins, wood, stone
    pack.GetComponent<Backpack>()->Collider->SetEnabled(true);  // landed
    game.world.Instantiate("Prefabs/Pieces/Backpack");          // still in the air
    DropItem& tool = KillUntilDrop();
    // One entry is given by name and one by number, and the dump must turn both into names; 11
    // comes out as Pick2.
    game.Player().ToolsDropped = {static_cast<std::int32_t>(DropItmes::Sword2), 11};

    // Taken before any step, while the dropped tool is still landing, which is why its Available
    // is expected to be false.
    const nlohmann::json dump = app::DumpState(*game.world.scene, game.world.registry());
    ASSERT_EQ(dump["Packs"].size(), 2u);
    EXPECT_EQ(dump["Packs"][1]["collectable"], false);
    EXPECT_EQ(dump["Packs"][0]["position"], nlohmann::json::parse("[5.0, 0.0, 5.0]"));
    EXPECT_EQ(dump["Packs"][0]["Wood"], 7);
    EXPECT_EQ(dump["Packs"][0]["Stone"], 2);
    EXPECT_EQ(dump["Packs"][0]["Coin"], 4);
    EXPECT_EQ(dump["Packs"][0]["collectable"], true);
    ASSERT_EQ(dump["DropItems"].size(), 1u);
    EXPECT_EQ(dump["DropItems"][0]["ItemType"], "Axe3");
    EXPECT_EQ(dump["DropItems"][0]["Available"], false);
    EXPECT_EQ(dump["PlayerData"]["ToolsDropped"], nlohmann::json::parse(R"(["Sword2", "Pick2"])"));

    game.world.StepSeconds(2.1f);
    WalkOnto(tool.gameObject());
    const nlohmann::json open = app::DumpState(*game.world.scene, game.world.registry());
    EXPECT_TRUE(open["DropItems"].empty()) << "the window's copy is not on the ground";
    EXPECT_EQ(open["ItemWindow"]["open"], true);
    EXPECT_EQ(open["timeScale"], 0.0);
}

}  // namespace
