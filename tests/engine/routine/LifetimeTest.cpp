/*
 * Exercises the ways a routine ends: stopped by handle or by host, ended along with its host,
 * refused at start, broken by an exception, or torn down with the scene. Start runs a routine up
 * to its first wait, and stepping the world resumes it from there. An Alive guard in a body makes
 * live count the frames that still exist, while ticks and marks show how far the code ran.
 * Counters and handles reach the coroutines by reference, so they must outlive every use a routine
 * makes of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineWorld.h"

using namespace routine_test;

namespace {

Routine StopSelfAfterAFrame(RoutineRunner& runner, RoutineHandle& self, std::vector<int>& marks,
                            int& live) {
    Alive alive(live);
    // Start runs the body up to this wait before it returns, and only then can the caller assign
    // self. Without the wait, Stop would get an empty handle and do nothing.
    co_await NextFrame{};
    runner.Stop(self);
    marks.push_back(1);  // runs on to the next wait
    co_await NextFrame{};
    marks.push_back(2);
}

Routine StopOtherOnFrame(RoutineWorld& w, int frame, RoutineHandle& other) {
    // The handle is read only once the given frame is reached, so a caller may start this routine
    // before it has filled other.
    while (w.frame() < frame)
        co_await NextFrame{};
    w.runner.Stop(other);
}

Routine Finish() {
    // With no wait in the body, the routine is over before Start returns. The co_return is what
    // makes this function a coroutine.
    co_return;
}

}  // namespace

TEST(Stop, ByHandleEndsTheRoutineAndDestroysItsFrameAtOnce) {
    RoutineWorld w;
    int ticks = 0;
    const RoutineHandle handle = w.runner.Start(w.host, Tick(ticks, w.live));
    w.Steps(2);
    ASSERT_TRUE(w.runner.IsRunning(handle));
    w.runner.Stop(handle);
    EXPECT_FALSE(w.runner.IsRunning(handle));
    EXPECT_EQ(w.live, 0);
    w.runner.Stop(handle);  // twice, and an empty handle: nothing happens
    w.runner.Stop({});
    w.Steps(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(w.runner.runningCount(), 0u);
}

TEST(Stop, AStaleHandleNeverStopsALaterRoutine) {
    RoutineWorld w;
    const RoutineHandle finished = w.runner.Start(w.host, Finish());
    EXPECT_FALSE(w.runner.IsRunning(finished));
    w.Steps(1);  // its slot is free again
    int ticks = 0;
    const RoutineHandle later = w.runner.Start(w.host, Tick(ticks, w.live));
    // The handle names a routine that has ended, and the later one may sit in the slot it left, so
    // matching by slot alone would stop the wrong routine.
    w.runner.Stop(finished);
    EXPECT_TRUE(w.runner.IsRunning(later));
    EXPECT_FALSE(w.runner.IsRunning(finished));
}

TEST(Stop, FromInsideItselfRunsOnToItsNextWaitThenEnds) {
    RoutineWorld w;
    RoutineHandle self;
    std::vector<int> marks;
    self = w.runner.Start(w.host, StopSelfAfterAFrame(w.runner, self, marks, w.live));
    w.Steps(3);
    EXPECT_EQ(marks, std::vector<int>{1});
    EXPECT_FALSE(w.runner.IsRunning(self));
    EXPECT_EQ(w.live, 0);
}

TEST(Stop, FromAnotherRoutineInTheSamePassSkipsTheStoppedOne) {
    // The stopper runs first in each pass; the stopped one was due in the same pass.
    for (bool stopperFirst : {true, false}) {
        SCOPED_TRACE(stopperFirst ? "stopper started first" : "stopper started second");
        RoutineWorld w;
        int ticks = 0;
        RoutineHandle ticker;
        if (stopperFirst) w.runner.Start(w.host, StopOtherOnFrame(w, 2, ticker));
        ticker = w.runner.Start(w.host, Tick(ticks, w.live));
        if (!stopperFirst) w.runner.Start(w.host, StopOtherOnFrame(w, 2, ticker));
        w.Steps(4);
        // The stop comes in frame 2. A stopper that runs first leaves the ticker with frame 1
        // only; one that runs second finds frame 2 already counted.
        EXPECT_EQ(ticks, stopperFirst ? 1 : 2);
        EXPECT_FALSE(w.runner.IsRunning(ticker));
        EXPECT_EQ(w.live, 0);
    }
}

TEST(Stop, AllOfAHostLeavesOtherHostsAlone) {
    RoutineWorld w;
    Host& other = w.scene.CreateObject("other").AddComponent<Host>();
    int ticks = 0, otherTicks = 0;
    const RoutineHandle a = w.runner.Start(w.host, Tick(ticks, w.live));
    const RoutineHandle b = w.runner.Start(w.host, Tick(ticks, w.live));
    const RoutineHandle c = w.runner.Start(other, Tick(otherTicks, w.live));
    w.Steps(1);
    w.runner.StopAll(w.host);
    w.Steps(2);
    EXPECT_FALSE(w.runner.IsRunning(a));
    EXPECT_FALSE(w.runner.IsRunning(b));
    EXPECT_TRUE(w.runner.IsRunning(c));
    // Routines a and b each counted frame 1, giving 2, while the one on the other host counted
    // frames 1 to 3.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(otherTicks, 3);
    EXPECT_EQ(w.live, 1);
}

TEST(Host, ARoutineEndsWithItsHostAndStaysEndedWhenTheHostReturns) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject& parent, GameObject& object, Host& host)> end;
        // Left empty for the destroyed cases, where there is no host to bring back.
        std::function<void(GameObject& parent, GameObject& object, Host& host)> back;
    };
    const std::vector<Case> cases = {
        {"host destroyed", [](Scene& s, GameObject&, GameObject&, Host& h) { s.Destroy(h); },
         nullptr},
        {"object destroyed", [](Scene& s, GameObject&, GameObject& o, Host&) { s.Destroy(o); },
         nullptr},
        {"parent destroyed", [](Scene& s, GameObject& p, GameObject&, Host&) { s.Destroy(p); },
         nullptr},
        {"host disabled", [](Scene&, GameObject&, GameObject&, Host& h) { h.SetEnabled(false); },
         [](GameObject&, GameObject&, Host& h) { h.SetEnabled(true); }},
        {"object inactive", [](Scene&, GameObject&, GameObject& o, Host&) { o.SetActive(false); },
         [](GameObject&, GameObject& o, Host&) { o.SetActive(true); }},
        {"parent inactive", [](Scene&, GameObject& p, GameObject&, Host&) { p.SetActive(false); },
         [](GameObject& p, GameObject&, Host&) { p.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineWorld w;
        GameObject& parent = w.scene.CreateObject("parent");
        GameObject& object = w.scene.CreateObject("child", &parent);
        Host& host = object.AddComponent<Host>();
        int ticks = 0, bystanderTicks = 0;
        const RoutineHandle handle = w.runner.Start(host, Tick(ticks, w.live));
        w.runner.Start(w.host, Tick(bystanderTicks, w.live));
        w.Steps(2);
        c.end(w.scene, parent, object, host);
        // The end is checked only after one more step, and the total of 2 ticks below shows that
        // the routine does not resume during it.
        w.Steps(1);
        EXPECT_FALSE(w.runner.IsRunning(handle));
        EXPECT_EQ(w.live, 1) << "the frame is gone";
        if (c.back) c.back(parent, object, host);
        w.Steps(2);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(bystanderTicks, 5);
    }
}

TEST(Start, OnAHostThatIsNotActiveAndEnabledIsRefusedAndLogged) {
    RoutineWorld w;
    w.object.SetActive(false);
    int ticks = 0;
    const RoutineHandle handle = w.runner.Start(w.host, Tick(ticks, w.live));
    EXPECT_FALSE(handle);
    EXPECT_EQ(w.live, 0) << "never ran, and its frame is gone";
    EXPECT_TRUE(w.log.Contains(LogLevel::Error, "'host' is not active and enabled"));
}

namespace {

Routine ThrowAtOnce() {
    throw std::runtime_error("broke at once");
    // Never reached, yet needed: without it the function would be no coroutine and would throw in
    // the call itself, before Start received a Routine.
    co_return;
}

Routine ThrowAfterAFrame(int& live) {
    Alive alive(live);
    co_await NextFrame{};
    throw std::runtime_error("broke after a frame");
}

Routine ThrowingCondition(int& live) {
    Alive alive(live);
    // The lambda has no return statement, so without the explicit bool its return type would be
    // void and it could not serve as a condition.
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition broke"); }};
}

Routine AwaitThrowing(int& live) {
    Alive alive(live);
    // The exception passes from the awaited routine into this one, which does not catch it, so
    // both frames and both Alive guards go.
    co_await ThrowAfterAFrame(live);
}

}  // namespace

TEST(Exceptions, AreLoggedAndEndOnlyTheirRoutine) {
    struct Case {
        const char* message;
        std::function<Routine(int& live)> make;
    };
    const std::vector<Case> cases = {
        {"broke at once", [](int&) { return ThrowAtOnce(); }},
        {"broke after a frame", [](int& live) { return ThrowAfterAFrame(live); }},
        {"condition broke", [](int& live) { return ThrowingCondition(live); }},
        {"broke after a frame", [](int& live) { return AwaitThrowing(live); }},  // not caught
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RoutineWorld w;
        // The failing routine gets its own counter because the ticker's frame is still counted in
        // w.live.
        int ticks = 0, failingLive = 0;
        w.runner.Start(w.host, Tick(ticks, w.live));
        const RoutineHandle failing = w.runner.Start(w.host, c.make(failingLive));
        w.Steps(3);
        EXPECT_FALSE(w.runner.IsRunning(failing));
        EXPECT_EQ(failingLive, 0);
        EXPECT_TRUE(w.log.Contains(
            LogLevel::Error, "routine on 'host' ended by an exception: " + std::string(c.message)));
        // One entry even for AwaitThrowing, where the exception passes through two routines.
        EXPECT_EQ(w.log.Count(LogLevel::Error), 1);
        EXPECT_EQ(ticks, 3) << "the other routine carries on";
    }
}

namespace {

Routine Child(int& live) {
    Alive alive(live);
    co_await WaitSeconds{100.0f};
}

// The pointer is taken by value, so each coroutine frame holds its own share of it. The kind picks
// the wait the routine is left in; values outside 0 to 2 await a nested Child, which adds a second
// frame.
Routine HoldEveryKindOfWait(int kind, std::shared_ptr<int> captured, int& live) {
    Alive alive(live);
    switch (kind) {
        case 0:
            co_await WaitSeconds{100.0f};
            break;
        case 1: {
            // Owns its copy: named first, as WaitUntil asks.
            std::function<bool()> condition = [captured] { return *captured > 0; };
            co_await WaitUntil{condition};
            break;
        }
        case 2:
            co_await EndOfFrame{};
            co_await NextFrame{};
            co_await EndOfFrame{};
            break;
        default:
            co_await Child(live);
            break;
    }
}

}  // namespace

TEST(Teardown, DestroysTheFramesOfSuspendedRoutines) {
    auto captured = std::make_shared<int>(0);
    // Declared outside the block because the guards in the waiting frames still write to it while
    // the scene is being destroyed.
    int live = 0;
    {
        Scene scene;
        auto& runner = scene.AddModule<RoutineRunner>();
        Host& host = scene.CreateObject("host").AddComponent<Host>();
        for (int kind = 0; kind < 4; ++kind)
            runner.Start(host, HoldEveryKindOfWait(kind, captured, live));
        // A step of 0.1 s is far short of the 100 s waits and the captured value stays 0, so all
        // four routines are still suspended afterwards.
        scene.Step(0.1f);
        EXPECT_EQ(live, 5) << "four routines, one of them awaiting a fifth";
        EXPECT_EQ(captured.use_count(), 7) << "ours, four parameters, the condition, its copy";
        // The scene goes first: the hosts are removed while their routines still wait.
    }
    EXPECT_EQ(live, 0);
    EXPECT_EQ(captured.use_count(), 1) << "the waiting condition went with its frame";
}
