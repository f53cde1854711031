/*
 * Launches the economy world from a saved player record and checks how the sword, axe, pick and
 * backpack upgrades are priced, bought, shown and stored. The fixture saves the record before it
 * launches, because the start applies the levels found there. Raising a shop zone's fill event
 * opens the screen, and the world step after it brings the buttons in line with the player's
 * money. Taps then go by object path, and the tests read the outcome from player data, game
 * values, texts, analytics and the stored record. The pricing test needs no world, while the last
 * test follows an axe level through to the strikes of the chop animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "data/units/AnimationListener.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/FillZoneComponent.h"
#include "economy/UpgradePricing.h"
#include "engine/anim/Animator.h"

using economy_test::EconomyWorld;

namespace {

// Has to stay ahead of the paths below: they are built from it during static initialisation, which
// runs in order of definition within a file.
const std::string kPanel = "UpgradeCanvas/Screen/Panel";
const std::string kSword = kPanel + "/SwordUpgrade";
const std::string kAxe = kPanel + "/AxeUpgrade";
const std::string kPick = kPanel + "/PickUpgrade";
const std::string kBackpack = kPanel + "/InventoryUpgrade";

TEST(UpgradePricing, ToolPartsAreTruncatedApartButAffordabilityIsNot) {
    struct Case {
        float base, perLevel;
        int level, price, lastShort;  // lastShort: the most money that still cannot pay
    };
    // Base and level part are each cut to whole numbers for the price, while the money is held
    // against the uncut sum. 10 + 2.5 x 3 is priced 10 + 7 = 17, but 17 is short of 17.5 and 18
    // pays. 10.9 + 2.5 is priced 10 + 2 = 12, yet 13 is short of 13.4. At level 0 the sum is
    // exactly 10, so 9 is short and 10 pays: equal money is enough.
    for (const Case c : {Case{10, 2.5f, 3, 17, 17}, Case{10, 2.5f, 0, 10, 9},
                         Case{10.9f, 2.5f, 1, 12, 13}, Case{15, 7.75f, 2, 30, 30}}) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.perLevel << " x " << c.level);
        EXPECT_EQ(UpgradePricing::ToolPrice(c.base, c.perLevel, c.level), c.price);
        EXPECT_FALSE(UpgradePricing::CanAffordTool(c.base, c.perLevel, c.level, c.lastShort));
        EXPECT_TRUE(UpgradePricing::CanAffordTool(c.base, c.perLevel, c.level, c.lastShort + 1));
    }
    // The backpack works in whole numbers, so nothing is cut: 20 + 15 x 2 = 50.
    EXPECT_EQ(UpgradePricing::BackpackPrice(20, 15, 0), 20);
    EXPECT_EQ(UpgradePricing::BackpackPrice(20, 15, 2), 50);
}

class Upgrades : public ::testing::Test {
  protected:
    // The record must be saved before the launch; levels put in afterwards would miss the start
    // that applies them. The config carries values that differ from the defaults, and an empty
    // object changes none.
    void Launch(const Corvel::PlayerData& record,
                const engine::Json& config = engine::Json::object()) {
        game.SaveRecord(record);
        game.Launch(config);
    }
    // Stands in for a player filling the zone. The screen opens inside the event itself, but
    // interactable flags follow the money only on a step, so a tap without one could meet a stale
    // button.
    void OpenShop() {
        ShopZone("ShopA").OnFillComplete.Raise();
        game.world.Step();
    }
    // The named shop must have a Zone with this component, since the pointer is dereferenced
    // directly.
    FillZoneComponent& ShopZone(const std::string& shop) {
        return *game.Object("World/Level/" + shop + "/Zone").GetComponent<FillZoneComponent>();
    }
    engine::Animator& PlayerAnimator() {
        return *game.Object("World/Level/Player/Model").GetComponent<engine::Animator>();
    }
    // Finds live copies by name among the scene roots. The hidden original does not count, as the
    // start test finds exactly one entry and that one is active. Objects already asked to be
    // destroyed can still be listed as roots, so they are filtered out.
    std::vector<engine::GameObject*> EffectCopies() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* root : game.world.scene->roots())
            if (root->name() == "UpgradeEffect" && !root->destroyRequested()) out.push_back(root);
        return out;
    }
    Corvel::PlayerData& Player() { return game.Player(); }
    Corvel::GameData& Game() { return game.Game(); }

    EconomyWorld game;
};

TEST_F(Upgrades, StartAppliesSavedLevelsToGameValuesAnimatorAndTexts) {
    Corvel::PlayerData record;
    record.WeaponUpgradeLevel = 2;
    record.AxeUpgradeLevel = 3;
    record.PickUpgradeLevel = 1;
    record.InventoryLevel = 2;
    Launch(record);

    EXPECT_FLOAT_EQ(Game().PlayerAttackDamage, 5 + 1.5f * 2);
    // Axe speed is 1 + 0.25 per level, so level 3 gives 1.75. The backpack limit below is 10 + 5
    // per level, so level 2 gives 20.
    EXPECT_FLOAT_EQ(Game().AxeSpeed, 1.75f);
    EXPECT_FLOAT_EQ(Game().PickSpeed, 1.2f);
    EXPECT_EQ(Game().InventoryMaxCapacity, 20);
    // The speeds must reach the animator's parameters too, because those set the pace of the chop
    // and pick clips.
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("Axe Speed"), 1.75f);
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("Pick Speed"), 1.2f);

    // sword 15 + trunc(15.5); axe 10 + trunc(7.5); pick 12 + 4; backpack 20 + 30.
    EXPECT_EQ(game.TextAt(kSword + "/Price/PriceText"), "30");
    EXPECT_EQ(game.TextAt(kAxe + "/Price/PriceText"), "17");
    EXPECT_EQ(game.TextAt(kPick + "/Price/PriceText"), "16");
    EXPECT_EQ(game.TextAt(kBackpack + "/Price/PriceText"), "50");
    // The text shows the saved level plus one, so a new player with level 0 reads LVL 1 and a
    // saved 2 reads LVL 3.
    EXPECT_EQ(game.TextAt(kSword + "/Level"), "LVL 3");
    EXPECT_EQ(game.TextAt(kAxe + "/Level"), "LVL 4");
    EXPECT_EQ(game.TextAt(kPick + "/Level"), "LVL 2");
    EXPECT_EQ(game.TextAt(kBackpack + "/Level"), "LVL 3");

    // The start plays the effect over the player and saves.
    ASSERT_EQ(EffectCopies().size(), 1u);
    // front() needs an element; the ASSERT on the size ends the test before this line if there is
    // none.
    const engine::Vec3 at = EffectCopies().front()->transform().position();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(at.z, -2.0f);
    EXPECT_TRUE(EffectCopies().front()->activeSelf());
    EXPECT_FALSE(game.Economy("UpgradeEffect").activeSelf()) << "the original stays hidden";
    // Compared by address: the game data has to point at the very objects in the panel, not at
    // others of the same name.
    EXPECT_EQ(Game().SwordUpgradeTutorFinguer.get(),
              &game.Ui(kPanel + "/SwordUpgradeTutorFinguer"));
    EXPECT_EQ(Game().InventoryUpgradeTutorFinguer.get(),
              &game.Ui(kPanel + "/InventoryUpgradeTutorFinguer"));
}

TEST_F(Upgrades, AxeAtLevelThreeCostsSeventeenButNeedsSeventeenAndAHalf) {
    Corvel::PlayerData record;
    record.AxeUpgradeLevel = 3;
    // Exactly the price on the label, 10 + trunc(7.5) = 17, and still half a coin short of the
    // 17.5 that affordability asks for.
    record.Money->Value = 17;
    Launch(record);
    OpenShop();
    EXPECT_FALSE(game.ButtonAt(kAxe).interactable);
    EXPECT_NE(game.ButtonAt(kAxe).tint(), game.ButtonAt(kAxe).normalColor) << "looks disabled";
    game.Tap(kAxe);
    EXPECT_EQ(Player().AxeUpgradeLevel, 3) << "a button that is not interactable buys nothing";

    Player().Money->Value = 18;
    // The button looks at the money again during a step, so changing the value alone would leave
    // it disabled.
    game.world.Step();
    EXPECT_TRUE(game.ButtonAt(kAxe).interactable);
    game.Tap(kAxe);
    // The cut price is what gets charged: 18 - 17 leaves 1, although 17.5 was needed to be allowed
    // to buy.
    EXPECT_EQ(Player().Money->Value, 1);
    EXPECT_EQ(Player().AxeUpgradeLevel, 4);
    // Level 4 costs 10 + 2.5 x 4 = 20, with no fraction to cut.
    EXPECT_EQ(game.TextAt(kAxe + "/Price/PriceText"), "20");
    EXPECT_EQ(game.TextAt(kAxe + "/Level"), "LVL 5");
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("Axe Speed"), 2.0f);
    // The purchase leaves 1 coin against a price of 20, and the button shows that after the next
    // step.
    game.world.Step();
    EXPECT_FALSE(game.ButtonAt(kAxe).interactable);
}

TEST_F(Upgrades, MoneyEqualToTheBackpackPriceBuysItDownToZero) {
    Corvel::PlayerData record;
    // The level 0 price to the coin. Unlike the axe at level 3, there is no fraction above the
    // label, so the comparison must accept equality.
    record.Money->Value = 20;
    Launch(record);
    OpenShop();
    EXPECT_TRUE(game.ButtonAt(kBackpack).interactable);
    game.Tap(kBackpack);
    EXPECT_EQ(Player().Money->Value, 0);
    EXPECT_EQ(Player().InventoryLevel, 1);
    // The next level costs 20 + 15 x 1 = 35.
    EXPECT_EQ(game.TextAt(kBackpack + "/Price/PriceText"), "35");
    game.world.Step();
    EXPECT_FALSE(game.ButtonAt(kBackpack).interactable);
}

TEST_F(Upgrades, ABackpackPurchaseMakesRoomAtOnce) {
    Corvel::PlayerData record;
    record.Money->Value = 100;
    Launch(record);
    OpenShop();
    // Fills the backpack by hand to its level 0 limit of 10.
    Game().InventoryCurrentCapacity = 10;
    ASSERT_TRUE(Game().InventoryIsFull());
    // No step follows this tap, so the new limit of 15 has to be written by the purchase itself
    // and not by a later update.
    game.Tap(kBackpack);
    EXPECT_EQ(Game().InventoryMaxCapacity, 15);
    EXPECT_FALSE(Game().InventoryIsFull());
}

// One row of the parameter table. The level is a pointer to member, so a single test body can read
// the right field from both the live player and the stored record.
struct Track {
    const char* name;
    std::string button;
    const char* event;
    int questIndex;
    int Corvel::PlayerData::*level;
};

// Upgrades already derives from testing::Test, so only the parameter interface is added here.
class Purchase : public Upgrades, public ::testing::WithParamInterface<Track> {};

TEST_P(Purchase, ReportsAdvancesItsQuestPulsesAndSaves) {
    const Track t = GetParam();
    Corvel::PlayerData record;
    // Enough for two levels of any track; the dearest pair is the backpack with 20 + 35 = 55.
    record.Money->Value = 200;
    Launch(record);
    OpenShop();
    // The test keeps its own pointer to the quest it hands to the player, so progress made by a
    // purchase can be read from it directly.
    auto quest = std::make_shared<Corvel::QuestSave>();
    quest->Index = t.questIndex;
    quest->CollectForCompletedQuest = 1;
    Player().QuestSave = quest;
    EXPECT_EQ(game.TextAt(t.button + "/Level"), "LVL 1");
    // Taken just before the tap, so pulses from the launch or the opening do not count.
    const int pulses = game.world.haptics().pulseCount();

    game.Tap(t.button);
    EXPECT_EQ(Player().*t.level, 1);
    ASSERT_FALSE(game.world.analytics().sent().empty());
    EXPECT_EQ(game.world.analytics().sent().back().name, t.event);
    EXPECT_FALSE(game.world.analytics().sent().back().params.has_value());
    EXPECT_EQ(game.TextAt(t.button + "/Level"), "LVL 2");
    EXPECT_EQ(quest->CollectedProgress, 1);
    EXPECT_EQ(game.world.haptics().pulseCount(), pulses + 1);
    // The standard smart pointers have no ->* operator, which is why this goes through get(). The
    // stored level and money must match the live ones, so the save has to come after both were
    // changed.
    EXPECT_EQ(game.StoredRecord().get()->*t.level, 1);
    EXPECT_EQ(game.StoredRecord()->Money->Value, Player().Money->Value);

    // Another kind of quest is left alone.
    quest->Index = t.questIndex == 5 ? 12 : 5;
    // The quest index now belongs to another track, so the second purchase must raise the level
    // and leave the progress at 1.
    game.world.Step();
    game.Tap(t.button);
    EXPECT_EQ(Player().*t.level, 2);
    EXPECT_EQ(quest->CollectedProgress, 1);
}

// The events say lvl2 because the first purchase takes a track from shown level 1 to 2. The last
// argument turns the name into the test's suffix, which googletest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, Purchase,
                         ::testing::Values(Track{"Sword", kSword, "upgrade_sword_lvl2", 5,
                                                 &Corvel::PlayerData::WeaponUpgradeLevel},
                                           Track{"Axe", kAxe, "upgrade_axe_lvl2", 12,
                                                 &Corvel::PlayerData::AxeUpgradeLevel},
                                           Track{"Pick", kPick, "upgrade_pick_lvl2", 13,
                                                 &Corvel::PlayerData::PickUpgradeLevel},
                                           Track{"Backpack", kBackpack, "upgrade_backpack_lvl2", 8,
                                                 &Corvel::PlayerData::InventoryLevel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrades, EveryShopZoneOpensTheScreenAndLeavingOrClosingShutsIt) {
    Launch(Corvel::PlayerData());
    UpgradeUIScreen& screen = game.UpgradeScreen();
    EXPECT_FALSE(screen.IsOpen());
    ShopZone("ShopA").OnFillComplete.Raise();
    EXPECT_TRUE(screen.IsOpen());
    // Checked without a step in between: the screen must shut within the event.
    ShopZone("ShopA").OnFillExit.Raise();
    EXPECT_FALSE(screen.IsOpen());
    ShopZone("ShopA").OnFillComplete.Raise();
    EXPECT_TRUE(screen.IsOpen());
    game.world.Step();
    game.Tap(kPanel + "/CloseButton");
    EXPECT_FALSE(screen.IsOpen());
    // ShopA's zone was never left after the close button, and this must not keep another shop from
    // opening the same screen.
    ShopZone("ShopB").OnFillComplete.Raise();
    EXPECT_TRUE(screen.IsOpen());
    ShopZone("ShopB").OnFillExit.Raise();
    EXPECT_FALSE(screen.IsOpen());
}

TEST_F(Upgrades, OpeningTheScreenPutsTheMarketWindowAway) {
    Launch(Corvel::PlayerData());
    game.Tap("MarketCanvas/MarketButton");
    ASSERT_TRUE(game.Economy("MarketCanvas/MarketWindow").activeSelf());
    OpenShop();
    // The window and its close area are separate objects, and both have to go. The tap further
    // down would expose a market that was merely hidden but still counted as open.
    EXPECT_FALSE(game.Economy("MarketCanvas/MarketWindow").activeSelf());
    EXPECT_FALSE(game.Economy("MarketCanvas/CloseArea").activeSelf());
    // The open button still opens the market in one tap afterwards.
    ShopZone("ShopA").OnFillExit.Raise();
    game.Tap("MarketCanvas/MarketButton");
    EXPECT_TRUE(game.Economy("MarketCanvas/MarketWindow").activeSelf());
    EXPECT_TRUE(game.Economy("MarketCanvas/CloseArea").activeSelf());
}

TEST_F(Upgrades, EffectCopiesGoAwayOnTheirOwn) {
    Corvel::PlayerData record;
    record.Money->Value = 100;
    Launch(record);
    OpenShop();
    game.Tap(kSword);
    // One copy comes from the start and one from the purchase.
    EXPECT_EQ(EffectCopies().size(), 2u);
    // Two seconds must outlast the lifetime of both copies.
    game.world.StepSeconds(2.0f);
    EXPECT_TRUE(EffectCopies().empty());
}

// Strikes of the chop loop over a stretch of game time.
int StrikesOver(EconomyWorld& game, float seconds) {
    auto* listener = game.Object("World/Level/Player/Model").GetComponent<AnimationListener>();
    int strikes = 0;
    // The handler holds a reference to the local counter, so it must be removed before this
    // function returns; a later strike would otherwise write to a dead variable.
    const auto token = listener->OnAnimationEventPlayed.Add(
        [&strikes](engine::Ref<engine::GameObject>, engine::Ref<Miner>) { ++strikes; });
    game.world.StepSeconds(seconds);
    listener->OnAnimationEventPlayed.Remove(token);
    return strikes;
}

TEST_F(Upgrades, AFasterAxeChopsMoreOften) {
    Corvel::PlayerData record;
    record.Money->Value = 100;
    // Half a unit of speed per level in place of the default quarter, so one purchase takes the
    // axe from 1 to 1.5.
    Launch(record, {{"AxeMultiplyPerUpgradeLevelEffect", 0.5}});
    PlayerAnimator().SetBool("Mining Wood", true);
    // Gives the animator time to get into the chop before counting starts.
    game.world.Step(30);
    const int before = StrikesOver(game, 6.0f);
    OpenShop();
    game.Tap(kAxe);
    game.world.Step(30);
    // Six seconds gave 6 strikes at speed 1, so speed 1.5 gives 6 x 1.5 = 9. Both are whole
    // numbers of loops, so the point in the loop where counting starts does not change the result.
    const int after = StrikesOver(game, 6.0f);
    EXPECT_EQ(before, 6);
    EXPECT_EQ(after, 9);
}

}  // namespace
