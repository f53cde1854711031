/*
 * Covers routines that await or start other routines. An awaited routine begins at once within the
 * outer one's wait, and its end or its exception resumes the outer in the same frame. Journal
 * entries carry the frame number to pin down that timing, while live counts the frames that still
 * exist. A routine launched through Start stands on its own and goes on after its starter has
 * ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineWorld.h"

using namespace routine_test;

namespace {

Routine Inner(RoutineWorld& w, std::vector<std::string>& journal) {
    journal.push_back(w.Frame("inner begins"));
    co_await WaitSeconds{0.2f};
    journal.push_back(w.Frame("inner waited"));
    co_await NextFrame{};
    journal.push_back(w.Frame("inner ends"));
}

Routine Outer(RoutineWorld& w, std::vector<std::string>& journal) {
    journal.push_back(w.Frame("outer begins"));
    co_await Inner(w, journal);
    journal.push_back(w.Frame("outer resumes"));
    co_await NextFrame{};
    journal.push_back(w.Frame("outer ends"));
}

Routine Forever(int& live) {
    Alive alive(live);
    co_await WaitUntil{[] { return false; }};
}

Routine AwaitForever(int& live) {
    Alive alive(live);
    co_await Forever(live);
}

Routine FailAfterAFrame() {
    co_await NextFrame{};
    throw std::runtime_error("inner failed");
}

Routine CatchInner(RoutineWorld& w, std::vector<std::string>& journal) {
    try {
        co_await FailAfterAFrame();
    } catch (const std::exception& e) {
        journal.push_back(w.Frame(e.what()));
    }
    // This wait sits after the handler because C++ does not allow co_await inside a catch block.
    co_await NextFrame{};
    journal.push_back(w.Frame("carried on"));
}

Routine Relay(RoutineWorld& w, Component& host, int& ticks, RoutineHandle& next) {
    co_await NextFrame{};
    // The handle is stored through the reference before Relay ends, so the test can follow the new
    // routine.
    next = w.runner.Start(host, Tick(ticks, w.live));
}

}  // namespace

TEST(Nested, TheOuterResumesInTheFrameTheInnerEnds) {
    RoutineWorld w;
    std::vector<std::string> journal;
    const RoutineHandle handle = w.runner.Start(w.host, Outer(w, journal));
    w.Steps(5);
    // The 0.2 s wait begun in frame 0 is over in frame 2, NextFrame carries the inner to frame 3,
    // and the outer goes on there without losing a frame.
    const std::vector<std::string> expected = {
        "outer begins 0", "inner begins 0",  "inner waited 2",
        "inner ends 3",   "outer resumes 3", "outer ends 4",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(w.runner.IsRunning(handle));
}

TEST(Nested, StoppingTheOuterDestroysTheInnerToo) {
    RoutineWorld w;
    const RoutineHandle handle = w.runner.Start(w.host, AwaitForever(w.live));
    w.Steps(2);
    ASSERT_EQ(w.live, 2);
    w.runner.Stop(handle);
    EXPECT_EQ(w.live, 0);
}

TEST(Nested, AnExceptionOfTheInnerCanBeCaughtByTheOuter) {
    RoutineWorld w;
    std::vector<std::string> journal;
    w.runner.Start(w.host, CatchInner(w, journal));
    w.Steps(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner failed 1", "carried on 2"}));
    EXPECT_EQ(w.log.Count(LogLevel::Error), 0);
}

TEST(Nested, ARoutineCanStartTheNextAndEnd) {
    RoutineWorld w;
    int ticks = 0;
    RoutineHandle next;
    const RoutineHandle relay = w.runner.Start(w.host, Relay(w, w.host, ticks, next));
    w.Steps(1);
    EXPECT_FALSE(w.runner.IsRunning(relay));
    EXPECT_TRUE(w.runner.IsRunning(next));
    EXPECT_EQ(ticks, 0) << "started during the pass, its first wait is for the next frame";
    w.Steps(2);
    // Started in frame 1, the ticker counts frames 2 and 3.
    EXPECT_EQ(ticks, 2);
}
