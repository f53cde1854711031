/*
 * Runs the tutorial inside the real game and checks it from three sides: what is shown or pointed
 * at, what the player record holds, and which analytics events went out. Each test builds its own
 * Game, in some cases with a callback that sets the record to a later point of the tutorial. It
 * then puts quests and resources straight into the record instead of playing for them, and steps
 * the world so that the tutorial can react. Checks come after a step because the tutorial moves on
 * with game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/world/HorizontalTutorArrow.h"
#include "data/world/Level.h"
#include "data/world/ResourceSpot.h"
#include "data/world/Tutorial.h"
#include "engine/sdk/AnalyticsModule.h"
#include "framework/boot/Bootstrap.h"
#include "support/RealGame.h"
#include "tutorial/TutorialSystem.h"

namespace {

// The real game, with what these tests look at.
class Game : public testing_support::RealGame {
  public:
    using RealGame::RealGame;

    Tutorial& Steps() { return *Data().Level->gameObject().GetComponentInChildren<Tutorial>(true); }
    TutorialSystem& System() { return *world.scene->FindObjectsOfType<TutorialSystem>().front(); }

    int Sent(const std::string& name) {
        const auto& sent = world.analytics().sent();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name == name; }));
    }
    // Matches by prefix, so the start event and the numbered step events are counted together.
    int TutorialEvents() {
        const auto& sent = world.analytics().sent();
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const auto& e) {
            return e.name.starts_with("tutorial");
        }));
    }
    // One active helper is enough for true, so a false result means that no helper is shown. Empty
    // entries are skipped.
    bool HelpersShown() {
        for (const auto& helper : Data().Level->Helpers())
            if (helper && helper->gameObject().activeSelf()) return true;
        return false;
    }
    // A missing button counts as hidden.
    bool MarketButtonShown() { return Data().ShopButton && Data().ShopButton->activeSelf(); }
    // Puts a new quest object in place of the old one, so progress made on the earlier quest is
    // not carried over. A second call in a test plays the part of the next quest arriving after
    // the reward.
    void ActivateQuest(int index, int target) {
        auto quest = std::make_shared<Corvel::QuestSave>();
        quest->Index = index;
        quest->CollectForCompletedQuest = target;
        quest->PreDiscription = "Do";
        quest->IsActive = true;
        Record().QuestSave = quest;
    }
};

}  // namespace

TEST(Tutorial, ANewGameStartsAfterAMomentWithTheMarketAndHelpersHiddenAndBothMarkersOnTheWood) {
    Game game;
    EXPECT_EQ(game.Sent("tutorial_started"), 0) << "not before 0.6 s";
    game.world.StepSeconds(0.6f);
    EXPECT_EQ(game.Sent("tutorial_started"), 1);
    EXPECT_FALSE(game.MarketButtonShown());
    EXPECT_FALSE(game.HelpersShown());
    const engine::GameObject& wood = game.Steps().WoodSpot()->gameObject();
    EXPECT_EQ(game.System().target().get(), &wood);
    EXPECT_EQ(game.Steps().Arrow()->transform().position(), wood.transform().position());
    EXPECT_EQ(game.Steps().HorizontalTutorArrow()->Target().get(), &wood);
}

TEST(Tutorial, WoodAlreadyAtTheTargetCompletesTheFirstStepAtOnceAndLocksWoodUntilTheStone) {
    Game game;
    game.world.StepSeconds(0.7f);
    game.ActivateQuest(0, 10);
    // Ten wood against a target of ten: the goal is already met when the step first looks at it.
    game.Record().Wood->Value = 10;
    game.world.Step();
    EXPECT_TRUE(game.Data().WoodPickupLock);
    EXPECT_EQ(game.Record().QuestSave->CollectedProgress, 10) << "the quest is completed";

    // Completing the wood quest does not raise the step count by itself; the count is checked once
    // the quest with index 1 has replaced it.
    game.ActivateQuest(1, 8);  // the reward was taken, the stone quest came
    game.world.Step(2);
    EXPECT_EQ(game.Record().TutorialStepsComplete, 1);
    EXPECT_EQ(game.Sent("tutorial_step1_mining_wood"), 1);
    EXPECT_EQ(game.System().target().get(), &game.Steps().StoneSpot()->gameObject());
    EXPECT_TRUE(game.Data().WoodPickupLock);
    game.Record().Stone->Value = 8;
    game.world.Step();
    EXPECT_FALSE(game.Data().WoodPickupLock) << "the stone goal lifts the lock";
}

TEST(Tutorial, ARestartResumesAtTheFirstUnfinishedStep) {
    struct Case {
        int finished;
        bool market;
        bool helpers;
        bool fingerOnButton;
    };
    // The value is a count of finished steps, so 5 resumes at the sixth step, where the finger
    // points at the button. Helpers are still hidden at 5 but shown at 9 and 15.
    for (const Case c :
         {Case{5, true, false, true}, Case{9, true, true, false}, Case{15, true, true, false}}) {
        SCOPED_TRACE(c.finished);
        Game game([&c](Corvel::PlayerData& r) { r.TutorialStepsComplete = c.finished; });
        game.world.StepSeconds(0.7f);
        EXPECT_EQ(game.Sent("tutorial_started"), 1);
        EXPECT_EQ(game.MarketButtonShown(), c.market);
        EXPECT_EQ(game.HelpersShown(), c.helpers);
        const auto& finger = game.Data().TutorFinguerOnButton;
        EXPECT_EQ(finger && finger->activeSelf(), c.fingerOnButton);
    }
}

TEST(Tutorial, AnEnemyKilledBeforeStepNineFinishesItOnceTheQuestHasMovedOn) {
    Game game([](Corvel::PlayerData& r) {
        r.TutorialStepsComplete = 8;
        r.EnemiesKilled = 1;
    });
    game.ActivateQuest(6, 1);
    // The first 0.7 s gets past the 0.6 s start delay, and the rest gives the resumed step time to
    // credit the kill already on record.
    game.world.StepSeconds(0.7f + 1.6f);
    EXPECT_EQ(game.Record().QuestSave->CollectedProgress, 1);
    EXPECT_EQ(game.Record().TutorialStepsComplete, 8) << "waits for the reward";
    // Swapping quest 6 for quest 14 is what lets the count go from 8 to 9.
    game.ActivateQuest(14, 1);
    game.world.Step(2);
    EXPECT_EQ(game.Record().TutorialStepsComplete, 9);
    EXPECT_EQ(game.Sent("tutorial_step9_kill_enemy"), 1);
}

TEST(Tutorial, AfterCompletionNothingRunsAndNoTutorialEventIsSent) {
    Game game([](Corvel::PlayerData& r) {
        r.TutorialCompleted = true;
        r.TutorialStepsComplete = 17;
    });
    game.world.StepSeconds(2.0f);
    EXPECT_EQ(game.TutorialEvents(), 0);
    EXPECT_TRUE(game.MarketButtonShown());
    EXPECT_FALSE(game.Steps().HorizontalTutorArrow()->gameObject().activeSelf());
    EXPECT_FALSE(game.System().target());
}

// Unlike the completed save, this one has the full count without the completed flag, so the start
// event is still sent but no target is set.
TEST(Tutorial, ACountPastTheLastStepStartsNoStep) {
    Game game([](Corvel::PlayerData& r) { r.TutorialStepsComplete = 17; });
    game.world.StepSeconds(2.0f);
    EXPECT_EQ(game.Sent("tutorial_started"), 1);
    EXPECT_FALSE(game.System().target());
    EXPECT_EQ(game.Record().TutorialStepsComplete, 17);
}

TEST(Tutorial, TheGroundPointerShowsItsArrowBeyondTheSquaredHideDistance) {
    Game game;
    game.world.StepSeconds(0.7f);
    HorizontalTutorArrow& pointer = *game.Steps().HorizontalTutorArrow();
    // The distances below are picked around this value, so the test stops here if it changes.
    ASSERT_FLOAT_EQ(pointer.DistanceHide(), 7.0f);
    const engine::Vec3 wood = game.Steps().WoodSpot()->transform().position();
    // The limit is held against the squared distance: 3.0 gives 9, above 7, so the arrow shows;
    // 2.5 gives 6.25, below 7, so it hides.
    for (const auto& [distance, shown] : {std::pair{3.0f, true}, std::pair{2.5f, false}}) {
        game.Data().Player->transform().SetPosition(wood + engine::Vec3{distance, 0, 0});
        game.world.Step();
        EXPECT_EQ(pointer.Arrow()->activeSelf(), shown) << distance;
    }
}
