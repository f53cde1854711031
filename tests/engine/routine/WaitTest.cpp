/*
 * Checks in which frame a suspended routine is resumed, by stepping a scene frame by frame and
 * comparing the frame numbers or journal lines that the routines leave behind. The routines append
 * to vectors owned by the test, so those vectors and the scene they read must stay valid until the
 * last resume. Waits in seconds are measured in summed game time, conditions by how often they are
 * polled, and end-of-frame waits by their place among the Update and LateUpdate entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoutineWorld.h"

using namespace routine_test;

namespace {

// The waits are taken by value, so the coroutine frame keeps its own copy and a caller may pass a
// temporary such as {0.25f}. The scene and the frames vector are only referenced. Each wait begins
// in the frame in which the one before it ended.
Routine WaitEach(Scene& scene, std::vector<float> waits, std::vector<int>& frames) {
    for (float seconds : waits) {
        co_await WaitSeconds{seconds};
        frames.push_back(scene.time().frameCount);
    }
}

// Whatever the condition's lambda captures by reference must stay valid until the wait ends,
// because it is called again in later frames.
Routine WaitFor(Scene& scene, WaitUntil until, std::vector<int>& frames) {
    co_await std::move(until);
    frames.push_back(scene.time().frameCount);
}

}  // namespace

TEST(WaitSeconds, ResumesOnTheFirstFrameWhoseGameTimeHasReachedIt) {
    struct Case {
        float dt;
        int framesBeforeStart;
        std::vector<float> waits;
        std::vector<int> resumeFrames;
    };
    // With dt 0.1, game time reads 0.1, 0.2 and 0.3 in frames 1 to 3, so a wait of 0.25 ends in
    // frame 3 and one of 0.2 in frame 2. After two frames run beforehand the same 0.25 ends in
    // frame 5. Zero and negative waits still cost one frame.
    const std::vector<Case> cases = {
        {0.1f, 0, {0.25f}, {3}},
        {0.1f, 0, {0.2f}, {2}},
        {0.1f, 0, {0.0f}, {1}},
        {0.1f, 0, {-1.0f}, {1}},
        {0.1f, 0, {0.0f, 0.0f, 0.0f}, {1, 2, 3}},  // one resume per frame, never two
        {0.1f, 0, {0.25f, 0.25f}, {3, 6}},         // each wait counts from its own start
        {0.1f, 2, {0.25f}, {5}},
        {0.01f, 0, {1.0f}, {100}},  // the summed frame times fall a hair short of 1
        {1.0f / 60.0f, 0, {1.0f}, {60}},
        {0.02f, 0, {0.5f, 10.0f}, {25, 525}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + ", first wait " + std::to_string(c.waits[0]));
        RoutineWorld w;
        w.Steps(c.framesBeforeStart, c.dt);
        std::vector<int> frames;
        w.runner.Start(w.host, WaitEach(w.scene, c.waits, frames));
        // The cap of 1000 frames turns a wait that never ends into a failed comparison instead of
        // a hang; the longest case needs 525.
        while (frames.size() < c.waits.size() && w.frame() < 1000)
            w.scene.Step(c.dt);
        EXPECT_EQ(frames, c.resumeFrames);
    }
}

TEST(TimeScale, ZeroFreezesSecondsWhileConditionsStillPoll) {
    RoutineWorld w;
    std::vector<int> secondsFrames, conditionFrames;
    int polls = 0;
    bool open = false;
    w.runner.Start(w.host, WaitEach(w.scene, {0.25f}, secondsFrames));
    w.runner.Start(w.host, WaitFor(w.scene, WaitUntil{[&] {
                                       ++polls;
                                       return open;
                                   }},
                                   conditionFrames));
    EXPECT_EQ(polls, 0) << "a condition is first polled in the next frame";

    w.Steps(1);  // game time 0.1
    w.scene.time().timeScale = 0.0f;
    // Game time stands still at 0.1, so the wait of 0.25 stays out of reach, while five more polls
    // bring the count to 1 + 5 = 6.
    w.Steps(5);
    EXPECT_EQ(polls, 6) << "polled once every frame, paused or not";
    EXPECT_TRUE(secondsFrames.empty());

    open = true;
    w.Steps(1);  // frame 7
    EXPECT_EQ(conditionFrames, std::vector<int>{7});
    EXPECT_EQ(polls, 7);

    w.scene.time().timeScale = 1.0f;
    w.Steps(3);  // game time 0.2 at frame 8, 0.3 at frame 9
    EXPECT_EQ(secondsFrames, std::vector<int>{9});
}

TEST(Start, RunsAtOnceToTheFirstWaitWhichResumesNoSoonerThanTheNextFrame) {
    std::vector<std::string> journal;
    auto firstWait = [](int kind) -> Routine {
        // Not a capturing lambda: the routine owns everything it reads.
        switch (kind) {
            case 0:
                co_await NextFrame{};
                break;
            case 1:
                co_await WaitSeconds{0.0f};
                break;
            default:
                co_await WaitUntil{[] { return true; }};
                break;
        }
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE("first wait kind " + std::to_string(kind));
        RoutineWorld w;
        auto& starter = w.object.AddComponent<Journaling>(journal);
        RoutineHandle handle;
        // The start falls inside Update of frame 2, before the point in that frame where waits are
        // resumed. A wait that resumed too early would therefore have ended the routine by the end
        // of frame 2.
        starter.onUpdate = [&] {
            if (w.frame() == 2) handle = w.runner.Start(starter, firstWait(kind));
        };
        w.Steps(2);
        EXPECT_TRUE(w.runner.IsRunning(handle)) << "still waiting at the end of its first frame";
        w.Steps(1);
        EXPECT_FALSE(w.runner.IsRunning(handle)) << "resumed, and so ended, in frame 3";
    }
}

TEST(EndOfFrame, ResumesAfterLateUpdateWhileOtherWaitsResumeAfterUpdate) {
    std::vector<std::string> journal;
    RoutineWorld w;
    auto& logger = w.object.AddComponent<Journaling>(journal);
    struct Script {
        static Routine Run(RoutineWorld& w, std::vector<std::string>& journal) {
            journal.push_back(w.Frame("started"));
            co_await EndOfFrame{};
            journal.push_back(w.Frame("end of frame"));
            // Asked for while already at the end of frame 1, so it has to wait for the end of
            // frame 2 and not resume in the same pass.
            co_await EndOfFrame{};
            journal.push_back(w.Frame("end of frame"));
            co_await NextFrame{};
            journal.push_back(w.Frame("next frame"));
        }
    };
    logger.onUpdate = [&] {
        if (w.frame() == 1) w.runner.Start(logger, Script::Run(w, journal));
    };
    w.Steps(3);
    const std::vector<std::string> expected = {
        "Update 1",     "started 1",      "LateUpdate 1", "end of frame 1", "Update 2",
        "LateUpdate 2", "end of frame 2", "Update 3",     "next frame 3",   "LateUpdate 3",
    };
    EXPECT_EQ(journal, expected);
}

namespace {

// With firstANextFrame set, the first request for the end of the frame comes only after a resume
// in frame 1, which separates the start order from the order of requests. The name is kept as a
// bare pointer across waits, so it must outlive the routine; the callers pass literals.
Routine AtEndsOfFrames(RoutineWorld& w, std::vector<std::string>& journal, const char* name,
                       bool firstANextFrame) {
    if (firstANextFrame) co_await NextFrame{};
    for (;;) {
        co_await EndOfFrame{};
        journal.push_back(w.Frame(name));
    }
}

}  // namespace

TEST(EndOfFrame, ResumesInStartOrderAndNotForAHostSwitchedOffInLateUpdate) {
    std::vector<std::string> journal;
    RoutineWorld w;
    Host& second = w.scene.CreateObject("second").AddComponent<Host>();
    auto& switcher = w.scene.CreateObject("switcher").AddComponent<Journaling>(journal);
    // The first one asks for the end of the frame later than the second, yet goes first.
    w.runner.Start(w.host, AtEndsOfFrames(w, journal, "first", true));
    w.runner.Start(second, AtEndsOfFrames(w, journal, "second", false));
    // Both routines already wait for the end of frame 2 when the host goes off, so the last entry
    // from "first" is the one of frame 1, while "second" carries on through frame 3.
    switcher.onLateUpdate = [&] {
        if (w.frame() == 2) w.host.SetEnabled(false);
    };
    w.Steps(3);
    const std::vector<std::string> expected = {
        "Update 1",     "LateUpdate 1", "first 1",  "second 1",     "Update 2",
        "LateUpdate 2", "second 2",     "Update 3", "LateUpdate 3", "second 3",
    };
    EXPECT_EQ(journal, expected);
}
