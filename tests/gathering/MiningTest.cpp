/*
 * Puts resource spots in front of the player or a helper, strikes them, and checks the units,
 * pieces, tools, effects and timers that follow. Mining begins when the finger lifts near a spot;
 * after that the chopping clip strikes by itself, or a test raises the strike event directly to
 * skip the animation. A strike takes a unit from the spots it reaches, throws pieces at the miner
 * and may start a spot's restore countdown, whose signal the fixture records. Pieces then meet the
 * same pickup rules as dropped ones, so bag capacity and the removal of old pieces show up here
 * too.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "GatheringWorld.h"
#include "data/signals/OnResourceSpotIsEmptySignal.h"
#include "data/units/AnimationListener.h"
#include "data/units/Miner.h"
#include "data/world/PickUpItem.h"
#include "engine/graphics/EffectLifetime.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/signal/SignalHub.h"
#include "gathering/inventory/PickupSystem.h"
#include "gathering/mining/MineningSystem.h"

using gathering_test::GatheringWorld;
using gathering_test::SpotSpec;

namespace {

// The player stands at the origin facing +Z: its tool strikes at (0, 0.5, 1) and a spot at
// (0, 0, 1.3) is within reach of both the strike and the search when the finger lifts.
const engine::Vec3 kInReach{0.0f, 0.0f, 1.3f};

// Spots, helpers and a saved record must be set before Launch, because the scene is built there.
class Mining : public ::testing::Test {
  protected:
    void Launch() {
        game.Launch();
        // The listener notes the name of each spot that announces itself. Despite the signal's
        // name, the tests expect it on the strike that starts the restore countdown, while units
        // are still left, and not when the last unit goes.
        game.world.scene->Module<engine::SignalHub>()
            .Get<OnResourceSpotIsEmptySignal>()
            .AddListener([this](engine::Ref<ResourceSpot> spot) {
                countdowns.push_back(spot->gameObject().name());
            });
    }
    void LiftFinger() {
        // Press and release share a frame, so the joystick stays idle and the player does not walk
        // off before the search for a spot.
        game.Down(540, 700);
        game.Up(540, 700);
        game.Step();
    }
    // Raises the event the clip would raise, so a strike happens at once, takes no game time and
    // does not need mining to have been started.
    void PlayerStrike() { game.ThePlayer().AnimationListener()->OnAnimationEvent(); }
    void HelperStrike(const std::string& name) {
        game.Object("World/Level/" + name + "/Model")
            .GetComponent<AnimationListener>()
            ->OnAnimationEvent();
    }
    bool IsMining(const char* parameter) { return game.PlayerAnimator().GetBool(parameter); }
    bool PieceShown(const std::string& spot, int i) {
        return game.Shown("World/Level/" + spot + "/Visual/Piece" + std::to_string(i));
    }
    bool ToolShown(const char* tool) {
        return game.Shown(std::string("World/Level/Player/Model/") + tool);
    }
    // Passing true includes inactive objects. Landed pieces are hidden but still exist, and they
    // have to be counted.
    std::size_t PiecesMade() {
        return game.world.scene->FindObjectsOfType<PickUpItem>(true).size();
    }
    int Pulses() { return game.world.haptics().pulseCount(); }

    GatheringWorld game;
    std::vector<std::string> countdowns;
};

}  // namespace

TEST_F(Mining, LiftingTheFingerNearASpotStartsTheToolOfItsResource) {
    struct Case {
        const char* piece;
        int value;
        const char* tool;  // nullptr: nothing starts
        const char* parameter;
    };
    const Case cases[] = {
        {"Prefabs/Wood", 3, "Axe", "Mining Wood"},
        {"Prefabs/Stone", 3, "Pick", "Mining Stone"},
        // Instances of another template, retyped at the root or not.
        {"Prefabs/Log", 3, "Axe", "Mining Wood"},
        {"Prefabs/Pebble", 3, "Pick", "Mining Stone"},
        {"Prefabs/Wood", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " holding " << c.value);
        // A game of its own for each case, so the tool and the animator start from rest. The
        // fixture's game is not launched here.
        GatheringWorld fresh;
        fresh.spots = {
            SpotSpec{.name = "Spot", .position = kInReach, .piece = c.piece, .value = c.value}};
        fresh.Launch();
        fresh.Down(540, 700);
        fresh.Up(540, 700);
        fresh.Step();
        auto& animator = fresh.PlayerAnimator();
        const bool axe = fresh.Shown("World/Level/Player/Model/Axe");
        const bool pick = fresh.Shown("World/Level/Player/Model/Pick");
        // The null check comes first because a std::string must not be built from a null pointer;
        // for the empty spot it also makes both tools expected hidden.
        EXPECT_EQ(axe, c.tool && std::string(c.tool) == "Axe");
        EXPECT_EQ(pick, c.tool && std::string(c.tool) == "Pick");
        EXPECT_EQ(animator.GetBool("Mining Wood"),
                  c.parameter && std::string(c.parameter) == "Mining Wood");
        EXPECT_EQ(animator.GetBool("Mining Stone"),
                  c.parameter && std::string(c.parameter) == "Mining Stone");
        EXPECT_EQ(fresh.Game().PlayerInMineState, c.tool != nullptr);
    }
}

TEST_F(Mining, NoMiningStartsWhileInputIsOffOrThePlayerFightsOrIsDead) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach}};
    Launch();
    // Each flag is raised by itself and lowered again before the next, so each has to stop the
    // mining on its own. Lowering one must not start anything afterwards either.
    for (bool* flag : {&game.Game().InputDisable, &game.Game().PlayerInCombatState,
                       &game.Game().PlayerIsDeath}) {
        *flag = true;
        LiftFinger();
        *flag = false;
    }
    EXPECT_FALSE(IsMining("Mining Wood"));
    EXPECT_FALSE(ToolShown("Axe"));
    game.Down(540, 700);  // a press alone is no release
    game.Step();
    EXPECT_FALSE(IsMining("Mining Wood"));
    game.Up(540, 700);
    game.Step();
    EXPECT_TRUE(IsMining("Mining Wood"));
}

TEST_F(Mining, ASpotOfThreeGivesThreePiecesOnTheClipStrikesAndStopsTheMiningOnTheThird) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach, .maxValue = 3}};
    Launch();
    LiftFinger();
    ASSERT_TRUE(IsMining("Mining Wood"));
    // The test clip strikes half a second into each second of chopping.
    const std::vector<std::vector<bool>> shownAfter = {
        {true, true, false}, {true, false, false}, {false, false, false}};
    // One second of chopping holds one strike at its middle, so every check falls half a second
    // away from a strike.
    for (int strike = 0; strike < 3; ++strike) {
        SCOPED_TRACE(testing::Message() << "strike " << strike + 1);
        game.StepSeconds(1.0f);
        EXPECT_EQ(game.Spot("Tree").SpotValue, 2 - strike);
        // Pieces vanish from the highest index down: Piece2 at the first strike, then Piece1, then
        // Piece0.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(PieceShown("Tree", i), shownAfter[strike][i]) << "piece " << i;
        EXPECT_EQ(PiecesMade(), static_cast<std::size_t>(strike + 1));
        EXPECT_EQ(countdowns, std::vector<std::string>{"Tree"})
            << "started by the first strike only";
        EXPECT_EQ(Pulses(), strike + 1);
        // The third strike empties the spot and must put the tool away and clear the animator flag
        // in the same go.
        EXPECT_EQ(IsMining("Mining Wood"), strike < 2);
        EXPECT_EQ(ToolShown("Axe"), strike < 2);
    }
    game.StepSeconds(2.0f);
    EXPECT_EQ(PiecesMade(), 3u) << "an emptied spot is struck no more";
    // Caught by the pickup trigger on their way: each ends its flight into the player where the
    // flight aims, not where the throw was heading.
    for (PickUpItem* piece : game.world.scene->FindObjectsOfType<PickUpItem>(true)) {
        EXPECT_EQ(piece->gameObject().parent(), &game.ThePlayer().gameObject());
        EXPECT_FALSE(piece->gameObject().activeSelf());
        EXPECT_NEAR(glm::distance(piece->transform().localPosition(), engine::Vec3(0, 1.5f, -0.4f)),
                    0.0f, 1e-4f);
    }
    EXPECT_EQ(game.Record().Wood->Value, 3);
}

TEST_F(Mining, ASpotOfOneIsEmptiedByItsFirstStrikeWithoutACountdown) {
    game.spots = {
        SpotSpec{.name = "Rock", .position = kInReach, .piece = "Prefabs/Stone", .maxValue = 1}};
    Launch();
    LiftFinger();
    ASSERT_TRUE(IsMining("Mining Stone"));
    PlayerStrike();
    EXPECT_EQ(game.Spot("Rock").SpotValue, 0);
    EXPECT_FALSE(PieceShown("Rock", 0));
    EXPECT_TRUE(countdowns.empty());
    EXPECT_FALSE(IsMining("Mining Stone"));
    EXPECT_FALSE(ToolShown("Pick"));
    // Longer than the default restore time of 10 seconds, so a countdown would have shown by now.
    game.StepSeconds(15.0f);
    EXPECT_EQ(game.Spot("Rock").SpotValue, 0) << "nothing restores it";
}

TEST_F(Mining, AStrikeReachingTwoSpotsTakesOneUnitFromEachAndThrowsTwoPieces) {
    // Both near spots lie about 0.71 units from the striking point at (0, 0.5, 1), inside the
    // mining radius of 0.8. Far is some 3 units away and must keep its three.
    game.spots = {SpotSpec{.name = "Left", .position = {-0.4f, 0, 1.3f}},
                  SpotSpec{.name = "Right", .position = {0.4f, 0, 1.3f}, .piece = "Prefabs/Stone"},
                  SpotSpec{.name = "Far", .position = {0, 0, 4}}};
    Launch();
    PlayerStrike();
    EXPECT_EQ(game.Spot("Left").SpotValue, 2);
    EXPECT_EQ(game.Spot("Right").SpotValue, 2);
    EXPECT_EQ(game.Spot("Far").SpotValue, 3);
    EXPECT_EQ(PiecesMade(), 2u);
    EXPECT_EQ(countdowns, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(Pulses(), 2) << "one pulse per struck spot";
}

TEST_F(Mining, AStrikeThatReachesNothingStopsTheMining) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach}};
    Launch();
    LiftFinger();
    ASSERT_TRUE(ToolShown("Axe"));
    // The chopping is still on, but the strike now lands around (6, 0.5, 7), where there is no
    // spot. It is this miss that ends the mining.
    game.ThePlayer().transform().SetPosition({6, 0, 6});  // walked away
    PlayerStrike();
    EXPECT_EQ(game.Spot("Tree").SpotValue, 3);
    EXPECT_FALSE(IsMining("Mining Wood"));
    EXPECT_FALSE(ToolShown("Axe"));
}

TEST_F(Mining, WhileTheSwordIsOutStrikesLeaveSpotsMiningAndToolsAlone) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach}};
    Launch();
    LiftFinger();
    // The mining started before the sword came out. Two strikes must change nothing at all, not
    // even stop the mining as a plain miss would.
    game.Object("World/Level/Player/Model/Sword").SetActive(true);
    PlayerStrike();
    PlayerStrike();
    EXPECT_EQ(game.Spot("Tree").SpotValue, 3);
    EXPECT_EQ(PiecesMade(), 0u);
    EXPECT_TRUE(IsMining("Mining Wood"));
    EXPECT_TRUE(ToolShown("Axe"));
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(Mining, AHelpersStrikeThrowsThePieceAtTheHelperWithoutAHapticPulse) {
    const engine::Vec3 helperAt{6, 0, 0};
    game.extraLevelChildren.push_back(gathering_test::HelperNode("Helper", helperAt));
    // The helper's spot is as far in front of it as the other is in front of the player, so
    // neither miner can reach the other's.
    game.spots = {SpotSpec{.name = "Tree", .position = helperAt + kInReach, .maxValue = 2},
                  SpotSpec{.name = "Mine", .position = kInReach}};
    Launch();
    HelperStrike("Helper");
    EXPECT_EQ(game.Spot("Tree").SpotValue, 1);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_FALSE(game.Game().PlayerInMineState) << "only the player's strikes mark it";
    ASSERT_EQ(PiecesMade(), 1u);
    auto* piece = game.world.scene->FindObjectOfType<PickUpItem>();
    // Checked before a frame runs, so the piece is still where it was made: (6, 0.5, 1.3).
    EXPECT_NEAR(glm::distance(piece->transform().position(),
                              helperAt + kInReach + engine::Vec3(0, 0.5f, 0)),
                0.0f, 1e-4f)
        << "made half a unit above the spot";
    game.StepSeconds(0.8f);
    EXPECT_NEAR(glm::distance(piece->transform().position(), helperAt), 0.0f, 1e-3f)
        << "lands at the miner";

    // The same strike by the player, for contrast: it pulses and marks the mining state.
    PlayerStrike();
    EXPECT_EQ(Pulses(), 1);
    EXPECT_TRUE(game.Game().PlayerInMineState);
}

TEST_F(Mining, AStrikeBouncesTheSpotAndLeavesAHitEffectThatGoesByItself) {
    // A helper's pieces only fly to it, so the shake is the one tween left in the end.
    const engine::Vec3 helperAt{6, 0, 0};
    game.extraLevelChildren.push_back(gathering_test::HelperNode("Helper", helperAt));
    game.spots = {SpotSpec{.name = "Tree", .position = helperAt + kInReach}};
    Launch();
    HelperStrike("Helper");
    auto effects = game.world.scene->FindObjectsOfType<engine::EffectLifetime>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(
        glm::distance(effects[0]->transform().position(), helperAt + engine::Vec3(0, 0.5f, 1)),
        0.0f, 1e-5f)
        << "at the striking point";
    engine::GameObject& visual = game.Object("World/Level/Tree/Visual");
    EXPECT_TRUE(game.Tweens().IsTweening(visual.transform()));
    // A few frames in, the visual is scaled away from rest. The second strike has to go back to
    // the original scale, or the shake would end at a wrong size.
    game.Step(3);
    HelperStrike("Helper");  // a second strike mid-shake starts over from rest
    game.StepSeconds(0.85f);
    // Compared exactly, since the scale must be back at 1 and not merely close to it after two
    // overlapping shakes.
    EXPECT_EQ(visual.transform().localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(game.Tweens().activeCount(), 0u) << "no rewound shake is left behind";
    EXPECT_TRUE(game.world.scene->FindObjectsOfType<engine::EffectLifetime>().empty())
        << "the test effect lives half a second";
}

TEST_F(Mining, ASpotIsFullAgainItsRestoreTimeAfterTheFirstStrike) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach, .maxValue = 8, .restoreTime = 4}};
    Launch();
    auto* obstacle = game.Object("World/Level/Tree").GetComponent<engine::NavMeshObstacle>();
    PlayerStrike();
    game.StepSeconds(1.0f);
    PlayerStrike();
    PlayerStrike();
    ASSERT_EQ(game.Spot("Tree").SpotValue, 5);
    EXPECT_TRUE(obstacle->enabled()) << "pieces still stand";
    // 3.95 seconds after the first strike, so the spot must still hold 5. The next 0.1 passes the
    // 4 seconds and fills it. Had the later strikes restarted the countdown, it would still hold 5
    // then.
    game.StepSeconds(2.95f);
    EXPECT_EQ(game.Spot("Tree").SpotValue, 5);
    game.StepSeconds(0.1f);
    EXPECT_EQ(game.Spot("Tree").SpotValue, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PieceShown("Tree", i)) << "piece " << i;
    EXPECT_TRUE(obstacle->enabled());
    game.StepSeconds(1.0f);
    EXPECT_EQ(game.Object("World/Level/Tree/Visual/Piece7").transform().localScale(),
              engine::Vec3(1.0f))
        << "the refill shake ends where it began";
}

TEST_F(Mining, TheRestoreWaitStandsStillWhileTheGameIsPaused) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach, .restoreTime = 2}};
    Launch();
    PlayerStrike();
    game.world.scene->time().timeScale = 0.0f;
    // More than twice the restore time passes in frames, but none of it in game time, so the unit
    // stays missing.
    game.StepSeconds(5.0f);
    EXPECT_EQ(game.Spot("Tree").SpotValue, 2);
    game.world.scene->time().timeScale = 1.0f;
    // The whole wait of 2 seconds is still to come.
    game.StepSeconds(2.1f);
    EXPECT_EQ(game.Spot("Tree").SpotValue, 3);
}

// Hours of mining with a full bag: the refused pieces lie about, but only so many of them.
TEST_F(Mining, PiecesAFullBagRefusesLieAboutOnlyUpToABound) {
    // More strikes than loose pieces are allowed, so the bound has to take effect 20 times.
    // Reading the constant keeps the test right when it changes.
    const int strikes = static_cast<int>(MineningSystem::kMostLoosePieces) + 20;
    game.spots = {
        SpotSpec{.name = "Tree", .position = kInReach, .maxValue = strikes, .restoreTime = 1e6f}};
    Corvel::PlayerData full;
    full.Wood->Value = 10;  // the test bag holds ten
    game.SaveRecord(full);
    Launch();
    // The player keeps at it, lifting the finger again whenever the chopping stops.
    for (int second = 0; second < 4 * strikes && game.Spot("Tree").SpotValue > 0; ++second) {
        // The loop allows four seconds for each strike, so mining that stalls ends in the ASSERT
        // below and not in an endless loop.
        if (!IsMining("Mining Wood")) LiftFinger();
        game.StepSeconds(1.0f);
    }
    ASSERT_EQ(game.Spot("Tree").SpotValue, 0) << "every unit was struck out";
    EXPECT_EQ(game.Record().Wood->Value, 10) << "the bag took none";
    EXPECT_EQ(PiecesMade(), MineningSystem::kMostLoosePieces);
}

// Collected pieces are not kept hidden for ever.
TEST_F(Mining, ACollectedPieceIsRemovedSomeTimeAfterItLanded) {
    game.spots = {SpotSpec{.name = "Tree", .position = kInReach, .maxValue = 1}};
    Launch();
    LiftFinger();
    game.StepSeconds(1.0f);
    ASSERT_EQ(PiecesMade(), 1u);
    // A Ref turns false once its object is destroyed, so it can be asked about the piece
    // afterwards; a plain pointer would dangle.
    engine::Ref<engine::GameObject> piece =
        &game.world.scene->FindObjectsOfType<PickUpItem>(true).front()->gameObject();
    game.StepSeconds(1.0f);
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->activeSelf()) << "landed and hidden";
    // The piece landed during the second before, so a full lifetime from here is certain to pass
    // its end.
    game.StepSeconds(PickupSystem::kLandedLifetime);
    EXPECT_FALSE(piece) << "still in the scene long after it landed";
    EXPECT_EQ(game.Record().Wood->Value, 1);
}
