/*
 * Checks the order in which launch states are initialised, entered, updated and left, and which
 * systems take part. Each test builds a SpineWorld, launches a list of states and spends one step
 * on start-up before looking at a normal frame or a state change. Most expectations compare whole
 * journal sequences, so an extra callback fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "SpineFixture.h"

using namespace spine;
using Corvel::GameStateID;

TEST(GameStates, LaunchStatesAreAllEnteredDuringStartUp) {
    SpineWorld w;
    auto& a = w.State(GameStateID::Loading, "A");
    auto& b = w.State(GameStateID::Game, "B");
    w.Recorder(a, "a");
    w.Recorder(b, "b");
    w.Launch({GameStateID::Loading, GameStateID::Game});
    w.Step();
    // State a is entered and left before b is even initialised, so initialisation happens state by
    // state and not up front for the whole list.
    const std::vector<std::string> expected = {"a.OnInit", "a.OnStateEnter", "a.OnStateExit",
                                               "b.OnInit", "b.OnStateEnter"};
    EXPECT_EQ(w.journal.lines, expected) << "no OnUpdate on the start-up frame either";
    EXPECT_EQ(w.bootstrap->GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(w.bootstrap->GetLastGamestateID(), GameStateID::Loading);

    w.journal.lines.clear();
    w.Step();
    EXPECT_EQ(w.journal.lines, (std::vector<std::string>{"b.OnUpdate"}));
}

TEST(GameStates, IncludedStatesInitOnceRunFirstAndGetNoEnter) {
    SpineWorld w;
    auto& shared = w.State(GameStateID::Menu, "Shared");
    auto& a = w.State(GameStateID::Game, "A");
    auto& b = w.State(GameStateID::Pause, "B");
    w.Recorder(shared, "s");
    w.Recorder(a, "a");
    w.Recorder(b, "b");
    // Both states include the same Menu state, so its system could be initialised twice; the
    // single "s.OnInit" below rules that out.
    for (auto* state : {&a, &b}) {
        state->useAdditionalStates = true;
        state->additionalStatesInTheBegining = {GameStateID::Menu};
    }
    // The launch order reverses the creation order, so "b" before "a" below shows that this list
    // decides. Game comes last and stays current, which is why b gets no update later.
    w.Launch({GameStateID::Pause, GameStateID::Game});
    w.Step();
    EXPECT_EQ(w.journal.Only("OnInit"),
              (std::vector<std::string>{"s.OnInit", "b.OnInit", "a.OnInit"}));
    EXPECT_EQ(w.journal.Only("OnStateEnter"),
              (std::vector<std::string>{"b.OnStateEnter", "a.OnStateEnter"}));
    w.journal.lines.clear();
    w.Step();
    EXPECT_EQ(w.journal.lines, (std::vector<std::string>{"s.OnUpdate", "a.OnUpdate"}));
}

TEST(GameStates, ListsHoldExactlyTheOverridingSystemsAndSkipInactiveObjects) {
    SpineWorld w;
    auto& game = w.State(GameStateID::Game, "Game");
    auto& updater = w.System<UpdateOnlySystem>(game, "Updater");
    auto& hidden = w.System<UpdateOnlySystem>(game, "Hidden");
    // Deactivated before the launch, so the system is left out when the state gathers its lists.
    hidden.gameObject().SetActive(false);
    w.Launch({GameStateID::Game});
    w.Step();
    const auto& data = w.bootstrap->currentState()->data();
    // The base class offers these callbacks too, but a system is listed only under those it
    // overrides.
    EXPECT_TRUE(data.InitingSystems.empty());
    EXPECT_TRUE(data.StateEnteringSystems.empty());
    ASSERT_EQ(data.UpdatingSystems.size(), 1u);
    EXPECT_EQ(data.UpdatingSystems[0].get(), &updater);
    EXPECT_EQ(updater.updates, 0);
    w.Step();
    EXPECT_EQ(updater.updates, 1);
    EXPECT_EQ(hidden.updates, 0);
    EXPECT_EQ(w.bootstrap->currentState()->Systems().size(), 1u);
}

TEST(GameStates, ChangingToTheCurrentStateExitsAndEntersWithoutReinit) {
    SpineWorld w;
    auto& game = w.State(GameStateID::Game, "Game");
    w.Recorder(game, "g");
    w.Launch({GameStateID::Game});
    w.Step();
    w.journal.lines.clear();
    // The change takes effect inside the call: the journal is checked without another step.
    w.bootstrap->ChangeGameState(GameStateID::Game);
    EXPECT_EQ(w.journal.lines, (std::vector<std::string>{"g.OnStateExit", "g.OnStateEnter"}));
}
