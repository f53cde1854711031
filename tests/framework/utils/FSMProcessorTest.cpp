/*
 * Checks a keyed state machine: registering states, looking them up and changing between them with
 * exit and enter events. A recorder subscribed to both events notes the key raised and the state
 * that was current at that moment, which pins down when the switch happens between the two. The
 * remaining tests cover duplicate and unknown keys, listing order and a registry that grows during
 * a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/FSMProcessor.h"

namespace {

enum class StateID { Loading, Game, Pause };

struct State {
    std::string name;
};

using Machine = Corvel::FSMProcessor<StateID, std::shared_ptr<State>>;

// Records enter/exit in the order they are raised, with what was current at that moment.
struct Recorder {
    // The handlers capture this recorder and the machine by address, so neither may be moved or
    // destroyed while changes can still be raised.
    explicit Recorder(Machine& m) {
        m.OnStateExit.Add([this, &m](StateID id) {
            // Reading the current state is fine here because an exit is raised only when there is
            // a state to leave, and that state is still current.
            lines.push_back("exit " + Name(id) + " current=" + m.CurrentState()->name);
        });
        m.OnStateEnter.Add([this, &m](StateID id) {
            lines.push_back("enter " + Name(id) + " current=" + m.CurrentState()->name);
        });
    }
    static std::string Name(StateID id) {
        switch (id) {
            case StateID::Loading:
                return "Loading";
            case StateID::Game:
                return "Game";
            case StateID::Pause:
                return "Pause";
        }
        // Reached only for a value outside the three enumerators, which a cast can produce.
        return "?";
    }
    std::vector<std::string> lines;
};

// Pause is left unregistered, and the test for unknown keys depends on that.
Machine MakeMachine() {
    Machine m;
    m.AddState(StateID::Loading, std::make_shared<State>(State{"loading"}));
    m.AddState(StateID::Game, std::make_shared<State>(State{"game"}));
    return m;
}

}  // namespace

TEST(FSMProcessor, ChangeRaisesExitOfTheOldThenEnterOfTheNew) {
    Machine m = MakeMachine();
    Recorder r(m);
    EXPECT_FALSE(m.HasCurrentState());
    EXPECT_EQ(m.CurrentState(), nullptr) << "no state until the first change";

    // The first change has nothing to leave, so it raises an enter with no exit before it.
    m.ChangeState(StateID::Loading);
    m.ChangeState(StateID::Game);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"enter Loading current=loading",
                                                 "exit Loading current=loading",
                                                 "enter Game current=game"}));
    EXPECT_EQ(m.CurrentStateKey(), StateID::Game);
    EXPECT_EQ(m.CurrentState(), m.GetState(StateID::Game));
}

TEST(FSMProcessor, ChangeToTheCurrentKeyLeavesAndReentersIt) {
    Machine m = MakeMachine();
    m.ChangeState(StateID::Game);
    // Attached after the first change, so the lines hold just the re-entry.
    Recorder r(m);
    m.ChangeState(StateID::Game);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"exit Game current=game", "enter Game current=game"}));
}

TEST(FSMProcessor, AddingAKeyTwiceKeepsTheFirstState) {
    Machine m = MakeMachine();
    auto first = m.GetState(StateID::Game);
    // A second registration under the same key is dropped without an exception, and the count
    // stays at two.
    m.AddState(StateID::Game, std::make_shared<State>(State{"impostor"}));
    EXPECT_EQ(m.GetState(StateID::Game), first);
    EXPECT_EQ(m.states().size(), 2u);
    m.ChangeState(StateID::Game);
    EXPECT_EQ(m.CurrentState()->name, "game");
}

TEST(FSMProcessor, GetAllStatesListsThemInRegistrationOrder) {
    Machine m;
    // Registered against the enum order: a container sorted by key would give "loading" first and
    // fail the check.
    m.AddState(StateID::Pause, std::make_shared<State>(State{"pause"}));
    m.AddState(StateID::Loading, std::make_shared<State>(State{"loading"}));
    std::vector<std::string> names;
    for (const auto& s : m.GetAllStates())
        names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"pause", "loading"}));
}

TEST(FSMProcessor, UnregisteredKeyThrowsAndChangesNothing) {
    Machine m = MakeMachine();
    m.ChangeState(StateID::Loading);
    Recorder r(m);
    EXPECT_THROW(m.GetState(StateID::Pause), std::out_of_range);
    // The new key must be looked up before the exit is raised; otherwise listeners would hear of
    // leaving a state that remains current.
    EXPECT_THROW(m.ChangeState(StateID::Pause), std::out_of_range);
    EXPECT_TRUE(r.lines.empty()) << "no exit raised for a change that cannot happen";
    EXPECT_EQ(m.CurrentStateKey(), StateID::Loading);
}

TEST(FSMProcessor, ExitListenerMayRegisterStatesDuringAChange) {
    Machine m = MakeMachine();
    m.ChangeState(StateID::Loading);
    // Growing the registry inside a change must not leave the change holding a stale state.
    m.OnStateExit.Add([&m](StateID) {
        // Adds keys 10 to 73, clear of the named ones, in the middle of the change. That is enough
        // to make a growing container move its elements between finding the new state and entering
        // it.
        for (int i = 0; i < 64; ++i)
            m.AddState(static_cast<StateID>(10 + i), std::make_shared<State>(State{"extra"}));
    });
    m.ChangeState(StateID::Game);
    EXPECT_EQ(m.CurrentState()->name, "game");
}
