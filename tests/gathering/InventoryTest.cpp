/*
 * Drops pieces and backpacks onto the player's pickup trigger and checks what is booked, carried,
 * saved and displayed. A test launches a game from a record, lets Drop load a node at a touching
 * position, and steps until the flight has ended. Three quantities are kept apart throughout: the
 * units held in the record, the entries in the stack, and what the marker, counters and bag show.
 * Several tests turn on the moment at which one of them catches up with another, so the number of
 * frames stepped matters.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>

#include "GatheringWorld.h"
#include "data/world/PickUpItem.h"
#include "engine/ui/UiText.h"

using gathering_test::GatheringWorld;

namespace {

// Touching the pickup trigger, which is centred on the player at the origin.
const engine::Vec3 kTouching{0.3f, 0.0f, 0.2f};

// Each test starts with a game that is built but not launched, so it can still choose the record
// the game starts from.
class Inventory : public ::testing::Test {
  protected:
    // Starts with the given units already held. With the test tuning an unupgraded bag is full at
    // ten, so Launch(9) leaves room for one.
    void Launch(int wood = 0, int stone = 0) {
        Corvel::PlayerData record;
        record.Wood->Value = wood;
        record.Stone->Value = stone;
        Launch(record);
    }
    void Launch(const Corvel::PlayerData& record) {
        // The record has to be in the store before start-up, which is when the game reads it.
        game->SaveRecord(record);
        game->Launch();
        game->Step();  // the first frame of play
    }

    // A piece (or any tree) appearing at `at` now; it meets the trigger in the next fixed step.
    engine::GameObject& Drop(engine::Json node, const engine::Vec3& at = kTouching) {
        // The node is a copy, so setting its position does not touch the caller's JSON and the
        // same node can be dropped twice.
        node["position"] = gathering_test::Vec(at);
        engine::TreeLoader loader(gathering_test::Registry(), &game->world.resources);
        // Loaded without a parent, so an object nobody has taken has a null parent, which Taken
        // and the backpack test rely on.
        return loader.Load(*game->world.scene, node, "dropped");
    }
    engine::GameObject& DropPiece(const std::string& piece, float value = 1.0f) {
        engine::Json node = {{"template", piece}};
        // A value of 1 is left to the template itself; other values override the field on the
        // dropped instance alone.
        if (value != 1.0f) node["overrides"] = {{"", {{"PickUpItem", {{"Value", value}}}}}};
        return Drop(node);
    }
    // Long enough for a fixed step and the whole flight into the player.
    void Settle() { game->StepSeconds(0.5f); }

    // A collected piece becomes a child of the player and stays one after it has landed and been
    // hidden. This does not fit a backpack, which goes under the player's Stack object instead.
    static bool Taken(engine::GameObject& piece) {
        return piece.parent() && piece.parent()->name() == "Player";
    }
    std::string Text(const std::string& counter) {
        return game->Object("World/Game/Gathering/GameCanvas/Hud/" + counter + "/Count")
            .GetComponent<engine::UiText>()
            ->text;
    }
    int Wood() { return game->Record().Wood->Value; }
    int Stone() { return game->Record().Stone->Value; }
    int Money() { return game->Record().Money->Value; }
    // Entries, not units: a piece worth several units adds one entry.
    std::size_t Carried() { return game->Game().Stack.size(); }
    bool MarkerShown() { return game->Shown("World/Level/Player/Max"); }

    // A new game over a new store.
    void Fresh() { game = std::make_unique<GatheringWorld>(); }

    std::unique_ptr<GatheringWorld> game = std::make_unique<GatheringWorld>();
};

}  // namespace

TEST_F(Inventory, APieceIsBookedAtOnceFliesIntoThePlayerAndIsSaved) {
    Launch();
    engine::GameObject& piece = DropPiece("Prefabs/Wood");
    // Two frames are enough for a fixed step to book the piece, yet short enough that its flight
    // of 0.3 seconds is still under way.
    game->Step(2);
    EXPECT_EQ(Wood(), 1);
    EXPECT_EQ(Carried(), 1u);
    EXPECT_TRUE(Taken(piece));
    EXPECT_TRUE(piece.GetComponent<PickUpItem>()->PickUping);
    EXPECT_EQ(game->StoredRecord()->Wood->Value, 1) << "every booking saves";
    Settle();
    EXPECT_FALSE(piece.activeSelf()) << "hidden once it has landed";
    EXPECT_FALSE(piece.GetComponent<PickUpItem>()->PickUping);
    // Measured in the player's space, since the piece is its child by now; the numbers are the
    // offset from BaseConfig.
    EXPECT_NEAR(glm::distance(piece.transform().localPosition(), engine::Vec3(0, 1.5f, -0.4f)),
                0.0f, 1e-4f)
        << "landed on the configured offset";
}

TEST_F(Inventory, TwoPiecesInOneFrameWithRoomForOneTakeOnlyTheFirst) {
    Launch(9);
    ASSERT_EQ(Carried(), 9u);
    // Both pieces reach the trigger together with nine of ten places taken. The second has to be
    // judged against the count that already includes the first, otherwise the player would end up
    // with eleven.
    engine::GameObject& first = DropPiece("Prefabs/Stone");
    engine::GameObject& second = DropPiece("Prefabs/Wood");
    Settle();
    EXPECT_EQ(Carried(), 10u);
    EXPECT_EQ(Wood() + Stone(), 10);
    EXPECT_TRUE(Taken(first));
    EXPECT_FALSE(Taken(second));
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(second.GetComponent<PickUpItem>()->PickUping);
}

TEST_F(Inventory, WhenFullPiecesStayOnTheGroundButCoinsAreStillTaken) {
    Launch(6, 4);
    // Six and four make ten, a full bag. The marker works from the previous frame's count, so it
    // gets one more frame before it is checked.
    game->Step();
    EXPECT_TRUE(MarkerShown());
    engine::GameObject& wood = DropPiece("Prefabs/Wood");
    engine::GameObject& stone = DropPiece("Prefabs/Stone");
    engine::GameObject& coin = DropPiece("Prefabs/Coin");
    Settle();
    EXPECT_FALSE(Taken(wood));
    EXPECT_FALSE(Taken(stone));
    EXPECT_TRUE(Taken(coin));
    EXPECT_EQ(Money(), 1);
    EXPECT_EQ(Carried(), 10u) << "coins take no room";
    EXPECT_TRUE(MarkerShown());
}

TEST_F(Inventory, FullnessCountsTheHoldingsNotTheStackEntries) {
    Launch();
    // The loads before the five pieces are 0, 2, 4, 6 and 8, all below ten, so each is accepted.
    // That leaves ten units in five entries.
    for (int i = 0; i < 5; ++i)
        DropPiece("Prefabs/Stone", 2.0f);
    Settle();
    ASSERT_EQ(Stone(), 10);
    ASSERT_EQ(Carried(), 5u);
    engine::GameObject& more = DropPiece("Prefabs/Stone");
    Settle();
    EXPECT_FALSE(Taken(more)) << "ten units carried in five entries is full";
}

TEST_F(Inventory, TheMarkerFollowsTheLoadAFrameLate) {
    Launch(9);
    EXPECT_FALSE(MarkerShown());
    DropPiece("Prefabs/Wood");
    // Stops in the very frame that books the piece, because the next check is about that frame. If
    // three frames pass without a booking, the ASSERT below ends the test.
    for (int frame = 0; frame < 3 && Wood() < 10; ++frame)
        game->Step();  // booked in the fixed step of one of these frames
    ASSERT_EQ(Wood(), 10);
    EXPECT_FALSE(MarkerShown()) << "decided with the count of the previous frame";
    game->Step();
    EXPECT_TRUE(MarkerShown());
}

TEST_F(Inventory, APieceBooksItsValueTruncated) {
    Launch();
    // 2.7 is booked as 2 and 3.99 as 3, so the fraction is cut off and not rounded. The coin adds
    // money but no stack entry, which leaves the wood's single entry.
    DropPiece("Prefabs/Wood", 2.7f);
    DropPiece("Prefabs/Coin", 3.99f);
    Settle();
    EXPECT_EQ(Wood(), 2);
    EXPECT_EQ(Money(), 3);
    EXPECT_EQ(Carried(), 1u) << "one entry per piece, whatever its value";
}

TEST_F(Inventory, TheWoodLockRefusesWoodOnly) {
    Launch();
    // Set on the live game data after Launch, so it applies to pieces that touch the trigger from
    // here on.
    game->Game().WoodPickupLock = true;
    engine::GameObject& wood = DropPiece("Prefabs/Wood");
    engine::GameObject& stone = DropPiece("Prefabs/Stone");
    Settle();
    EXPECT_FALSE(Taken(wood));
    EXPECT_TRUE(Taken(stone));
    EXPECT_EQ(Wood(), 0);
    EXPECT_EQ(Stone(), 1);
}

TEST_F(Inventory, AQuestOfTheResourcesIndexAdvancesByTheBookedValue) {
    struct Case {
        int index;
        const char* piece;
        float value;
        int progress;
    };
    // Quest index 0 answers to wood and 1 to stone. Coins and an index without a resource change
    // nothing, and the 2.7 wood counts as the 2 units that were booked.
    const Case cases[] = {
        {0, "Prefabs/Wood", 2.7f, 2}, {0, "Prefabs/Stone", 1, 0}, {1, "Prefabs/Stone", 1, 1},
        {1, "Prefabs/Wood", 1, 0},    {0, "Prefabs/Coin", 1, 0},  {7, "Prefabs/Wood", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quest " << c.index << ", " << c.piece);
        // A new store for each case, so neither the pieces nor the progress of the case before
        // carry over.
        Fresh();
        Corvel::PlayerData record;
        record.QuestSave = std::make_shared<Corvel::QuestSave>();
        record.QuestSave->Index = c.index;
        // Starting from 3 shows that progress is added to: the first case must end at 5, where
        // overwriting would give 2.
        record.QuestSave->CollectedProgress = 3;
        Launch(record);
        DropPiece(c.piece, c.value);
        Settle();
        EXPECT_EQ(game->Record().QuestSave->CollectedProgress, 3 + c.progress);
    }
}

TEST_F(Inventory, TheCountersShowTheHoldingsAndTheLoadAgainstTheCapacity) {
    Corvel::PlayerData record;
    record.Wood->Value = 4;
    record.Stone->Value = 3;
    record.Money->Value = 36;
    // Gives a capacity of 20. The load is 4 + 3 = 7, since the 36 coins take no room.
    record.InventoryLevel = 2;  // 10 + 2 x 5
    Launch(record);
    EXPECT_EQ(game->Game().InventoryMaxCapacity, 20);
    EXPECT_EQ(Text("Capacity"), "7/20");
    EXPECT_EQ(Text("Wood"), "4");
    EXPECT_EQ(Text("Stone"), "3");
    EXPECT_EQ(Text("Money"), "36");
    DropPiece("Prefabs/Stone");
    Settle();
    EXPECT_EQ(Text("Capacity"), "8/20");
    EXPECT_EQ(Text("Stone"), "4");
}

TEST_F(Inventory, ARestartRebuildsTheStackFromTheRecordAndSwellsTheBag) {
    Corvel::PlayerData record;
    record.Wood->Value = 4;
    record.Stone->Value = 3;
    // Calls the game directly instead of the fixture's Launch, which would already step past the
    // start-up frame this test has to look at.
    game->SaveRecord(record);
    game->Launch();
    // The stack is not read back as such; its seven entries follow from 4 wood and 3 stone.
    EXPECT_EQ(Carried(), 7u);
    ASSERT_EQ(game->Record().Reousrces.size(), 3u);
    EXPECT_EQ(game->Record().Reousrces.at(ResourceType::Wood), game->Record().Wood)
        << "one record reached two ways";
    engine::GameObject& bag = game->Object("World/Level/Player/Bag");
    EXPECT_FALSE(game->Tweens().IsTweening(bag.transform())) << "no OnUpdate on the start-up frame";
    game->Step();
    EXPECT_TRUE(game->Tweens().IsTweening(bag.transform())) << "the first frame of play";
    game->StepSeconds(1.1f);
    // The resting scale of 100 plus one for each unit carried: 100 + 7 = 107 on every axis.
    EXPECT_NEAR(bag.transform().localScale().x, 107.0f, 1e-3f);
    EXPECT_NEAR(bag.transform().localScale().y, 107.0f, 1e-3f);
    EXPECT_NEAR(bag.transform().localScale().z, 107.0f, 1e-3f);
}

TEST_F(Inventory, TheBagSettlesAtOnePlusPerUnitUpToTenAndForTheLoadWhenThePunchEnds) {
    Corvel::PlayerData record;
    record.InventoryLevel = 4;  // room for 30
    record.Wood->Value = 12;
    Launch(record);
    game->StepSeconds(1.1f);
    engine::GameObject& bag = game->Object("World/Level/Player/Bag");
    EXPECT_NEAR(bag.transform().localScale().x, 110.0f, 1e-3f) << "at most 110";

    // The change in load starts a new punch at the next step.
    game->Record().Wood->Value = 3;  // spent elsewhere
    game->Step();
    game->StepSeconds(0.2f);  // mid-punch the load changes again
    // The load changes again before that punch is over. The bag must come to rest for the load at
    // the end, 100 + 5 = 105, and not at the 103 that applied when the punch began.
    game->Record().Wood->Value = 5;
    game->StepSeconds(1.2f);
    EXPECT_NEAR(bag.transform().localScale().x, 105.0f, 1e-3f);
}

TEST_F(Inventory, ABackpackBringsItsContentBackWithoutStackEntriesUnlessThePlayerIsDead) {
    const engine::Json pack = {{"name", "Backpack"},
                               {"components",
                                {{{"type", "Backpack"},
                                  {"BackpackData", {{"Coin", 5}, {"Wood", 8}, {"Stone", 0}}},
                                  {"Collider", {{"path", ""}}}},
                                 {{"type", "SphereCollider"}, {"radius", 0.3}}}}};
    // After a death with 8 wood carried: the wood went into the pack, the stack kept its 8.
    Launch();
    // Wood is 0 while the stack has eight entries, so entries and holdings disagree on purpose.
    game->Game().Stack.assign(8, 1);

    game->Game().PlayerIsDeath = true;
    engine::GameObject& left = Drop(pack);
    Settle();
    EXPECT_EQ(left.parent(), nullptr) << "a dead player takes nothing";
    EXPECT_TRUE(left.activeSelf());
    // The first pack still lies in the trigger when the player is alive again, but it is not
    // picked up for that: the 2 wood checked below would be 10 otherwise.
    game->Game().PlayerIsDeath = false;

    // Only two more pieces fit, and the marker stays off with two carried.
    engine::GameObject& a = DropPiece("Prefabs/Wood");
    // The first two pieces bring the stack from eight entries to ten, so the third is refused
    // although just 2 wood are held. The marker goes by the holdings and stays off.
    engine::GameObject& b = DropPiece("Prefabs/Wood");
    engine::GameObject& c = DropPiece("Prefabs/Wood");
    Settle();
    EXPECT_TRUE(Taken(a));
    EXPECT_TRUE(Taken(b));
    EXPECT_FALSE(Taken(c));
    EXPECT_EQ(Wood(), 2);
    EXPECT_FALSE(MarkerShown());

    engine::GameObject& collected = Drop(pack);
    // Long enough for the pack to be taken, too short for it to land, so its content must not be
    // booked yet.
    game->Step(2);
    EXPECT_EQ(collected.parent(), &game->Object("World/Level/Player/Stack"));
    EXPECT_EQ(Wood(), 2) << "added when it lands";
    Settle();
    EXPECT_FALSE(collected.activeSelf());
    // 2 held plus 8 from the pack. The stack already had its ten entries and gets none for the
    // content, so entries and holdings agree again.
    EXPECT_EQ(Wood(), 10);
    EXPECT_EQ(Money(), 5);
    EXPECT_EQ(Carried(), 10u) << "no entries for what the pack held";
    game->Step();
    EXPECT_TRUE(MarkerShown());
}

TEST_F(Inventory, TheDevelopmentKeyDAddsDamageAndSpeedsTheGameUp) {
    Launch();
    game->Key("D");
    game->Step();
    EXPECT_EQ(game->Game().PlayerAttackDamage, 5.0f);
    EXPECT_EQ(game->world.scene->time().timeScale, 2.0f);
    // Another key in the next frame must leave the damage at 5, which also shows that one press of
    // D is not applied again frame after frame.
    game->Key("Q");
    game->Step();
    EXPECT_EQ(game->Game().PlayerAttackDamage, 5.0f);
}
