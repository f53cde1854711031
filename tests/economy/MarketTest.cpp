/*
 * Plays the market window through the UI of a small economy world and checks its buttons, texts,
 * payments and visibility, along with what a sale does to the stack, the active quest and the
 * stored record. A shared fixture owns the world. Each test launches the game first; most then set
 * the counters and the matching stack by hand, open the window and tap canvas paths. Expected sums
 * rest on the test prices of 3 per wood and 5 per stone unless a launch overrides them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyWorld.h"

using economy_test::EconomyWorld;

namespace {

const std::string kWindow = "MarketCanvas/MarketWindow";
const std::string kOpen = "MarketCanvas/MarketButton";
const std::string kSellWood = kWindow + "/WoodRow/SellWoodButton";
const std::string kSellStone = kWindow + "/StoneRow/SellStoneButton";
const std::string kSellAll = kWindow + "/SellAllRow/SellAllButton";

class Market : public ::testing::Test {
  protected:
    // Carrying what the counters say, with the stack to match, and the window open.
    void Carry(int wood, int stone) {
        // The counters are written straight into the player data, so no mining is needed and any
        // mix can be set up in one call.
        Player().Wood->Value = wood;
        Player().Stone->Value = stone;
        // Both kinds share one stack with an entry per piece: 12 wood and 2 stone make 14 entries.
        // The counts must not be negative, as the cast would turn them into a huge size.
        Game().Stack.assign(static_cast<std::size_t>(wood + stone), 1);
        // The open button is a toggle, so tapping it while the window is up would close it.
        if (!Window().activeSelf()) game.Tap(kOpen);
        // Tests read buttons and texts right after this call, so the window gets a frame to pick
        // up the new counters.
        game.world.Step();
    }

    Corvel::PlayerData& Player() { return game.Player(); }
    Corvel::GameData& Game() { return game.Game(); }
    engine::GameObject& Window() { return game.Economy(kWindow); }
    engine::GameObject& CloseArea() { return game.Economy("MarketCanvas/CloseArea"); }

    EconomyWorld game;
};

TEST_F(Market, HandsItsObjectsToTheTutorial) {
    game.Launch();
    // Addresses are compared, so the tutorial must hold the very objects of the scene, not
    // lookalikes.
    EXPECT_EQ(Game().ShopWindow.get(), &Window());
    EXPECT_EQ(Game().ShopButton.get(), &game.Economy(kOpen));
    EXPECT_EQ(Game().TutorFinguerOnButton.get(),
              &game.Economy("MarketCanvas/TutorFinguerOnBatton"));
    EXPECT_EQ(Game().TutorFinguerOnSell.get(), &game.Economy(kWindow + "/TutorFinguerOnSell"));
    EXPECT_EQ(Game().Rays.get(), &game.Economy("MarketCanvas/Rays"));
    EXPECT_FALSE(Window().activeSelf());
    EXPECT_TRUE(game.Economy(kOpen).activeSelf());
}

// One row of the refresh test: what is carried, then which buttons should work and which totals
// they should show. The totals are strings because they are compared with the drawn text.
struct Holding {
    int wood, stone;
    bool woodButton, stoneButton, allButton;
    const char* woodTotal;
    const char* stoneTotal;
    const char* allTotal;
};

class MarketRefresh : public Market, public ::testing::WithParamInterface<Holding> {};

TEST_P(MarketRefresh, ButtonsAndTextsFollowTheHoldingsEveryFrame) {
    const Holding h = GetParam();
    game.Launch();
    Carry(h.wood, h.stone);
    EXPECT_EQ(game.ButtonAt(kSellWood).interactable, h.woodButton);
    EXPECT_EQ(game.ButtonAt(kSellStone).interactable, h.stoneButton);
    EXPECT_EQ(game.ButtonAt(kSellAll).interactable, h.allButton);
    EXPECT_EQ(game.TextAt(kWindow + "/WoodRow/Count"), std::to_string(h.wood));
    EXPECT_EQ(game.TextAt(kWindow + "/StoneRow/Count"), std::to_string(h.stone));
    // The price per piece stays on show even when nothing of that kind is carried.
    EXPECT_EQ(game.TextAt(kWindow + "/WoodRow/PricePerPiece/Price"), "3");
    EXPECT_EQ(game.TextAt(kWindow + "/StoneRow/PricePerPiece/Price"), "5");
    EXPECT_EQ(game.TextAt(kSellWood + "/Reward/Amount"), h.woodTotal);
    EXPECT_EQ(game.TextAt(kSellStone + "/Reward/Amount"), h.stoneTotal);
    EXPECT_EQ(game.TextAt(kSellAll + "/Reward/Amount"), h.allTotal);
    // A button that cannot be used is drawn differently from one that can.
    for (const auto& path : {kSellWood, kSellStone, kSellAll}) {
        const engine::Button& b = game.ButtonAt(path);
        // Comparing two booleans checks both directions: a usable button has its normal colour,
        // and a disabled one must not have it.
        EXPECT_EQ(b.tint() == b.normalColor, b.interactable) << path;
    }
}

// The rows cover nothing, each kind alone and both together. The button for everything works as
// soon as either kind is there: 5 wood and 4 stone give 15 + 20 = 35.
INSTANTIATE_TEST_SUITE_P(Holdings, MarketRefresh,
                         ::testing::Values(Holding{0, 0, false, false, false, "0", "0", "0"},
                                           Holding{0, 4, false, true, true, "0", "20", "20"},
                                           Holding{12, 0, true, false, true, "36", "0", "36"},
                                           Holding{5, 4, true, true, true, "15", "20", "35"}),
                         [](const auto& info) {
                             // Test names must be unique and alphanumeric, as in Wood12Stone0, so
                             // two rows with the same counts would clash.
                             return "Wood" + std::to_string(info.param.wood) + "Stone" +
                                    std::to_string(info.param.stone);
                         });

TEST_F(Market, SellingWoodPaysEveryPieceAndTakesItFromTheStack) {
    game.Launch();
    // A balance above zero shows that the sale adds to the money instead of replacing it.
    Player().Money->Value = 7;
    Carry(12, 2);
    game.Tap(kSellWood);
    EXPECT_EQ(Player().Money->Value, 7 + 36);
    EXPECT_EQ(Player().Wood->Value, 0);
    EXPECT_EQ(Player().Stone->Value, 2);
    EXPECT_EQ(Game().Stack.size(), 2u);
    EXPECT_TRUE(Window().activeSelf()) << "selling leaves the window open";
    // The sums and counters are right after the tap; the button state and the remaining total, 2
    // stones at 5, are read a frame later.
    game.world.Step();
    EXPECT_FALSE(game.ButtonAt(kSellWood).interactable);
    EXPECT_EQ(game.TextAt(kSellAll + "/Reward/Amount"), "10");
}

TEST_F(Market, SellingAllPaysBothKindsAtTheirPrices) {
    // Other prices than the usual ones prove that the payment follows the configuration: 5 * 2 + 4
    // * 3 = 22, where 3 and 5 would give 35.
    game.Launch({{"WoodMultiplyBySell", 2}, {"StoneMultiplyBySell", 3}});
    Carry(5, 4);
    game.Tap(kSellAll);
    EXPECT_EQ(Player().Money->Value, 22);
    EXPECT_EQ(Player().Wood->Value, 0);
    EXPECT_EQ(Player().Stone->Value, 0);
    EXPECT_TRUE(Game().Stack.empty());
}

TEST_F(Market, AStackShorterThanTheCountersIsEmptiedWithoutHarm) {
    game.Launch();
    Carry(0, 6);
    // The counter still says 6 while the stack holds 2. Payment goes by the counter, 6 * 5 = 30,
    // and taking pieces off stops at the empty stack.
    Game().Stack.resize(2);
    game.Tap(kSellStone);
    EXPECT_EQ(Player().Money->Value, 30);
    EXPECT_TRUE(Game().Stack.empty());
}

struct QuestCase {
    const char* name;
    int index, progress, target;
    int wood, stone;
    std::string button;
    int expected;
};

class MarketQuest : public Market, public ::testing::WithParamInterface<QuestCase> {};

TEST_P(MarketQuest, SalesAdvanceOnlyTheSellingQuestUpToItsTarget) {
    const QuestCase q = GetParam();
    game.Launch();
    // The test keeps its own pointer to the quest it hands to the player, so progress made by the
    // sale can be read here. It is set after the launch to replace whatever quest was active.
    auto quest = std::make_shared<Corvel::QuestSave>();
    quest->Index = q.index;
    quest->CollectedProgress = q.progress;
    quest->CollectForCompletedQuest = q.target;
    quest->IsActive = true;
    Player().QuestSave = quest;
    Carry(q.wood, q.stone);
    game.Tap(q.button);
    EXPECT_EQ(quest->CollectedProgress, q.expected);
}

// Only index 4 moves with sales. 8 + 5 stops at the target of 10, 2 + 5 gives 7, and selling
// everything counts both kinds, 5 + 4 = 9. Index 0 stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Quests, MarketQuest,
    ::testing::Values(QuestCase{"CappedAtTarget", 4, 8, 10, 5, 0, kSellWood, 10},
                      QuestCase{"BelowTarget", 4, 2, 10, 0, 5, kSellStone, 7},
                      QuestCase{"BothSalesOfSellAll", 4, 0, 20, 5, 4, kSellAll, 9},
                      QuestCase{"OtherQuestUntouched", 0, 3, 10, 5, 4, kSellAll, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Market, TheOpenButtonAndTheShadedAreaToggleTheWindow) {
    game.Launch();
    game.Tap(kOpen);
    EXPECT_TRUE(Window().activeSelf());
    EXPECT_TRUE(CloseArea().activeSelf());
    game.Tap(kOpen);
    EXPECT_FALSE(Window().activeSelf());
    EXPECT_FALSE(CloseArea().activeSelf());

    game.Tap(kOpen);
    // A tap on the window itself, away from its buttons, keeps it open.
    game.Tap(kWindow + "/Title");
    EXPECT_TRUE(Window().activeSelf());
    // A tap beside the window lands on the shaded area.
    game.TapAt({20.0f, 20.0f});
    EXPECT_FALSE(Window().activeSelf());
    EXPECT_FALSE(CloseArea().activeSelf());
}

TEST_F(Market, ASaleIsStoredOnlyWithTheNextSave) {
    Corvel::PlayerData record;
    record.Money->Value = 4;
    // The record has to be written before the launch, which reads it, so that the game starts with
    // 4.
    game.SaveRecord(record);
    game.Launch();
    Carry(3, 0);
    const int storedBefore = game.StoredRecord()->Money->Value;
    // Makes sure that neither the launch nor the carrying has changed the stored money before the
    // sale is tested.
    ASSERT_EQ(storedBefore, 4);
    game.Tap(kSellWood);
    // 4 from the record plus 3 wood at 3 each. The stored record keeps its 4 until SaveGame is
    // called.
    EXPECT_EQ(Player().Money->Value, 13);
    EXPECT_EQ(game.StoredRecord()->Money->Value, storedBefore);
    Corvel::Bootstrap::Instance()->SaveGame();
    EXPECT_EQ(game.StoredRecord()->Money->Value, 13);
}

}  // namespace
