/*
 * Pins down which listeners a dispatch reaches, in what order, and what happens when listeners
 * come and go while it runs. Dispatch calls its listeners before it returns, so the tests can read
 * a journal or counter right after it. Signals are used directly, through a hub that finds them by
 * class, and through a hub that is a scene module and shares the life of its scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/signal/SignalHub.h"

using namespace engine;

namespace {

// The template arguments are the payload passed to listeners. The first two classes have the same
// empty payload, which lets a test show that the hub tells signals apart by class and not by
// payload.
class OnPlayerDeathSignal : public Signal<> {};
class OnTrolleySignal : public Signal<> {};
class SwitchLightSignal : public Signal<bool> {};
class OnDealDamageSignal : public Signal<std::string, float> {};

using Journal = std::vector<std::string>;

}  // namespace

TEST(SignalHub, GivesOneInstancePerSignalClass) {
    SignalHub hub;
    OnPlayerDeathSignal& a = hub.Get<OnPlayerDeathSignal>();
    EXPECT_EQ(&a, &hub.Get<OnPlayerDeathSignal>());
    // Same payload, different class: a separate signal.
    OnTrolleySignal& t = hub.Get<OnTrolleySignal>();
    // The two classes do not convert to each other, so their addresses can be compared only as
    // void pointers.
    EXPECT_NE(static_cast<void*>(&a), static_cast<void*>(&t));

    int deaths = 0;
    a.AddListener([&] { ++deaths; });
    t.Dispatch();
    EXPECT_EQ(deaths, 0);
    hub.Get<OnPlayerDeathSignal>().Dispatch();
    EXPECT_EQ(deaths, 1);
}

TEST(SignalHub, CountsTheListenersOfEverySignalTogether) {
    SignalHub hub;
    EXPECT_EQ(hub.listenerCount(), 0u);
    hub.Get<OnPlayerDeathSignal>().AddListener([] {});
    const auto token = hub.Get<SwitchLightSignal>().AddListener([](bool) {});
    hub.Get<SwitchLightSignal>().AddListener([](bool) {});
    // One listener on the first signal and two on the second make 3; removing one by its token
    // leaves 2.
    EXPECT_EQ(hub.listenerCount(), 3u);
    hub.Get<SwitchLightSignal>().RemoveListener(token);
    EXPECT_EQ(hub.listenerCount(), 2u);
}

TEST(SignalHub, IsASceneModuleSoAFreshSceneHasFreshSignals) {
    int heard = 0;
    {
        Scene scene;
        scene.AddModule<SignalHub>().Get<SwitchLightSignal>().AddListener([&](bool) { ++heard; });
        scene.Module<SignalHub>().Get<SwitchLightSignal>().Dispatch(true);
    }
    // The first scene has gone out of scope together with its hub. Dispatching here reaches a new
    // signal without listeners, so heard stays at 1.
    Scene reloaded;
    reloaded.AddModule<SignalHub>().Get<SwitchLightSignal>().Dispatch(true);
    EXPECT_EQ(heard, 1) << "the old scene's listener must not survive a reload";
    EXPECT_EQ(reloaded.Module<SignalHub>().Get<SwitchLightSignal>().listenerCount(), 0u);
}

TEST(Signal, RunsListenersByOrderThenByAddition) {
    struct Case {
        std::vector<std::pair<std::string, int>> adds;
        Journal expected;
    };
    // A lower order runs first, and equal orders keep the order of addition. In the second row b
    // leads with -1, d follows with 0, and a comes before c because both have 5 and a was added
    // first.
    const std::vector<Case> cases = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        {{{"a", 5}, {"b", -1}, {"c", 5}, {"d", 0}}, {"b", "d", "a", "c"}},
        {{{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}}, {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        OnDealDamageSignal signal;
        Journal j;
        // The closure takes its own copy of the tag through an init-capture, since a structured
        // binding cannot be captured directly before C++20.
        for (const auto& [tag, order] : c.adds)
            signal.AddListener(
                [&j, tag = tag](std::string who, float dmg) {
                    j.push_back(tag);
                    EXPECT_EQ(who, "enemy");
                    EXPECT_FLOAT_EQ(dmg, 2.5f);
                },
                order);
        signal.Dispatch("enemy", 2.5f);
        EXPECT_EQ(j, c.expected);
    }
}

TEST(Signal, NestedDispatchCompletesBeforeTheOuterContinues) {
    SignalHub hub;
    Journal j;
    auto& outer = hub.Get<SwitchLightSignal>();
    auto& inner = hub.Get<OnPlayerDeathSignal>();
    inner.AddListener([&] { j.push_back("inner"); });
    outer.AddListener([&](bool) {
        j.push_back("outer1");
        // Runs the inner listeners on the spot and does not queue them, which puts "inner" between
        // the two entries of this listener.
        inner.Dispatch();
        j.push_back("outer1 done");
    });
    outer.AddListener([&](bool) { j.push_back("outer2"); });
    outer.Dispatch(false);
    EXPECT_EQ(j, (Journal{"outer1", "inner", "outer1 done", "outer2"}));
}

TEST(Signal, DispatchWithoutListenersReachesNobodyLater) {
    SwitchLightSignal signal;
    signal.Dispatch(true);
    Journal j;
    signal.AddListener([&](bool night) { j.push_back(night ? "night" : "day"); });
    EXPECT_TRUE(j.empty()) << "an earlier dispatch must not be replayed";
    signal.Dispatch(false);
    EXPECT_EQ(j, (Journal{"day"}));
}

TEST(Signal, ListenersChangedDuringADispatch) {
    OnTrolleySignal signal;
    Journal j;
    // Declared ahead of the first listener so that its closure can refer to it. The real token is
    // stored before the dispatch that reads it.
    OnTrolleySignal::Token second = 0;
    signal.AddListener([&] {
        j.push_back("first");
        // Added mid-dispatch: waits for the next one. Removed mid-dispatch: skipped now.
        signal.AddListener([&] { j.push_back("late"); });
        signal.RemoveListener(second);
    });
    second = signal.AddListener([&] { j.push_back("second"); });
    signal.Dispatch();
    EXPECT_EQ(j, (Journal{"first"}));
    j.clear();
    // The first listener runs again and adds another "late", which waits in its turn, so only one
    // such entry appears. Its attempt to remove the second listener now finds nothing.
    signal.Dispatch();
    EXPECT_EQ(j, (Journal{"first", "late"}));
}

TEST(Signal, RemoveListenerStopsOnlyThatListener) {
    OnTrolleySignal signal;
    Journal j;
    auto a = signal.AddListener([&] { j.push_back("a"); });
    signal.AddListener([&] { j.push_back("b"); });
    EXPECT_TRUE(signal.RemoveListener(a));
    EXPECT_FALSE(signal.RemoveListener(a)) << "a token is good for one removal";
    signal.Dispatch();
    EXPECT_EQ(j, (Journal{"b"}));
}

TEST(Signal, ListenerMayRemoveItselfWhileRunning) {
    auto signal = std::make_unique<OnTrolleySignal>();
    int calls = 0;
    // Captured by reference because the token exists only once AddListener has returned, which is
    // after the closure was made.
    OnTrolleySignal::Token self = 0;
    self = signal->AddListener([&] {
        ++calls;
        signal->RemoveListener(self);  // its own closure must stay alive until it returns
        // Reads a capture after the removal. If RemoveListener destroyed the closure at once, this
        // line would use freed memory.
        EXPECT_EQ(calls, 1);
    });
    signal->Dispatch();
    signal->Dispatch();
    EXPECT_EQ(calls, 1);
}
