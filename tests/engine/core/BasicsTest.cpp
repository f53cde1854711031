/*
 * Exercises small core helpers one at a time: seeded random ranges, event subscription and
 * raising, log capture and, on Linux, lowering a thread's priority.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ThreadPriority.h"

using namespace engine;

TEST(Random, IntRangeCoversExactlyItsValuesAndSeedsRepeat) {
    Random r(42);
    std::set<int> seen;
    // With 2000 draws over five values, a missing one would mean a fault and not bad luck; the
    // fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.RangeInt(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    // An empty range gives back its lower end. The next range holds only -2, since the upper end
    // is exclusive for integers.
    EXPECT_EQ(r.RangeInt(3, 3), 3);
    EXPECT_EQ(r.RangeInt(-2, -1), -2);

    Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.RangeInt(0, 1000), b.RangeInt(0, 1000));
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random r(1);
    for (int i = 0; i < 10000; ++i) {
        const float f = r.RangeFloat(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(r.RangeFloat(1.5f, 1.5f), 1.5f);
}

TEST(Event, HandlersRunInOrderAndRemovalTakesOneOut) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Raise(1);  // no subscribers: nothing happens
    auto first = e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(2);
    EXPECT_TRUE(e.Remove(first));
    EXPECT_FALSE(e.Remove(first));
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "b3"}));
}

TEST(Event, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> e;
    int late = 0;
    // Every raise adds one more inner handler. The second raise runs the one added by the first,
    // while the one it adds itself waits, so late is 1 and not 2.
    e.Add([&] { e.Add([&] { ++late; }); });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Log, CaptureSeesLevelsAndText) {
    Log log;
    LogCapture capture(log);
    log.Info("hello");
    log.Error("it broke");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "broke"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "broke"));
    EXPECT_EQ(capture.Count(LogLevel::Info), 1);
}

#if defined(__linux__)
TEST(ThreadPriority, LowersTheCallingThreadAloneAndWhatItStarts) {
    // On Linux a nice value belongs to a thread, and gettid() names the calling one, so each
    // thread that calls this reads its own.
    const auto niceOf = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    const int before = niceOf();
    int lowered = before;
    int started = before;
    std::thread([&] {
        LowerThisThreadPriority();
        lowered = niceOf();
        std::thread([&] { started = niceOf(); }).join();
    }).join();
    // A thread that was already nicer than kBackgroundNice must not be made less so, hence the
    // larger of the two.
    EXPECT_GE(lowered, std::max(before, kBackgroundNice));
    EXPECT_EQ(started, lowered);
    EXPECT_EQ(niceOf(), before);  // the caller's own thread is untouched
}
#endif
