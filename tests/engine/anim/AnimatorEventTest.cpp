/*
 * Checks when clip events fire, in which order, and which listeners receive them. Each test parses
 * a small controller, runs the scene in frames of 1/64 s or one long step, and reads the
 * recorder's log. The rate is the product of animator speed, state speed and the speed parameter,
 * and an event fires on the frame whose advance reaches it. The later tests cover what stops
 * events: a zero time scale or speed, a disabled listener or animator, a state change inside a
 * handler, and destruction of the object.
 */
#include <gtest/gtest.h>

#include "AnimWorld.h"

using namespace engine;
using anim_test::AnimWorld;
using anim_test::Controller;

namespace {

// A one-second chop loop striking at 0.25 s, its speed multiplied by "Axe Speed".
constexpr const char* kChop = R"({
  "parameters": [{"name": "Axe Speed", "kind": "Float", "default": 1}],
  "states": [
    {"name": "Chop", "speedParameter": "Axe Speed",
     "clip": {"length": 1, "loop": true, "events": [{"time": 0.25, "method": "Strike"}]}}
  ]
})";

std::vector<float> Times(const anim_test::EventRecorder& r) {
    std::vector<float> out;
    for (const auto& c : r.calls)
        out.push_back(c.time);
    return out;
}

}  // namespace

TEST(AnimatorEvents, StrikeFiresOncePerLoopAtItsTimeAndTwiceAsOftenAtDoubleSpeed) {
    struct Case {
        float axeSpeed;
        std::vector<float> times;
    };
    // At speed 2 a loop lasts 0.5 s, so the strike falls at 0.125 and every 0.5 s after. At speed
    // 0.5 a loop lasts 2 s, giving 0.5 and 2.5, with the next one past the 3 s run.
    const Case cases[] = {
        {1.0f, {0.25f, 1.25f, 2.25f}},
        {2.0f, {0.125f, 0.625f, 1.125f, 1.625f, 2.125f, 2.625f}},
        {0.5f, {0.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axeSpeed);
        AnimWorld w;
        Animator& a = w.Animate(w.scene.CreateObject("miner"), Controller(kChop));
        a.SetFloat("Axe Speed", c.axeSpeed);
        w.Run(3.0f);
        // Plain equality works for these floats because every expected time is a whole number of
        // 1/64 s frames.
        EXPECT_EQ(Times(*w.recorder), c.times);
    }
}

TEST(AnimatorEvents, AnimatorSpeedAndStateSpeedMultiplyTheRate) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("miner"), Controller(R"({
      "parameters": [{"name": "Axe Speed", "kind": "Float", "default": 1}],
      "states": [{"name": "Chop", "speed": 2, "speedParameter": "Axe Speed",
                  "clip": {"length": 1, "loop": true,
                           "events": [{"time": 0.25, "method": "Strike"}]}}]})"));
    // Together with the state's own speed of 2 and the parameter of 1.5 this makes 2 x 2 x 1.5 =
    // 6, so two seconds hold 12 strikes.
    a.speed = 2.0f;
    a.SetFloat("Axe Speed", 1.5f);  // 6 loops a second
    w.Run(2.0f);
    EXPECT_EQ(w.recorder->Count("Strike"), 12);
}

TEST(AnimatorEvents, EventsAtTheClipStartAndEndFireOnEveryLoop) {
    AnimWorld w;
    w.Animate(w.scene.CreateObject("o"), Controller(R"({
      "states": [{"name": "Loop", "clip": {"length": 0.5, "loop": true, "events": [
        {"time": 0, "method": "Begin"}, {"time": 0.5, "method": "End"}]}}]})"));
    w.Run(1.0f);
    // Begin on the first frame and wherever a loop ends, after that loop's End.
    std::vector<std::string> methods;
    for (const auto& c : w.recorder->calls)
        methods.push_back(c.method);
    // Two loops of 0.5 s. The end of one loop and the start of the next fall on the same frame,
    // and End has to come before Begin there.
    EXPECT_EQ(methods, (std::vector<std::string>{"Begin", "End", "Begin", "End", "Begin"}));
    ASSERT_FALSE(w.recorder->calls.empty());
    // The first Begin belongs to time 0 but fires with the first advance, when the clock already
    // reads one frame.
    EXPECT_FLOAT_EQ(w.recorder->calls[0].time, AnimWorld::kDt);
    EXPECT_FLOAT_EQ(w.recorder->calls.back().time, 1.0f);
}

TEST(AnimatorEvents, AClipThatDoesNotLoopFiresOnceAndHolds) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("o"), Controller(R"({
      "states": [{"name": "Once", "clip": {"length": 0.5, "events": [
        {"time": 0.25, "method": "Strike"}, {"time": 0.5, "method": "Done"}]}}]})"));
    w.Run(2.0f);
    EXPECT_EQ(w.recorder->Count("Strike"), 1);
    EXPECT_EQ(w.recorder->Count("Done"), 1);
    // The clip stays at its end for the remaining 1.5 s without firing Done again.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
}

TEST(AnimatorEvents, ReversePlaybackFiresInPlaybackOrder) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("o"), Controller(R"({
      "states": [{"name": "Loop", "speed": -1, "clip": {"length": 1, "loop": true, "events": [
        {"time": 0.25, "method": "A"}, {"time": 0.75, "method": "B"}]}}]})"));
    w.Run(1.0f);
    // Playing backwards from 0 enters the loop at its end, so 0.75 is reached after 0.25 s and
    // 0.25 after 0.75 s.
    ASSERT_EQ(w.recorder->calls.size(), 2u);
    EXPECT_EQ(w.recorder->calls[0].method, "B");
    EXPECT_FLOAT_EQ(w.recorder->calls[0].time, 0.25f);
    EXPECT_EQ(w.recorder->calls[1].method, "A");
    EXPECT_FLOAT_EQ(w.recorder->calls[1].time, 0.75f);
    // Normalized time counts whole loops and is not wrapped, so one loop backwards reads -1.
    EXPECT_FLOAT_EQ(a.normalizedTime(), -1.0f);
}

TEST(AnimatorEvents, SeveralLoopsInOneLongFrameEachFire) {
    AnimWorld w;
    w.Animate(w.scene.CreateObject("o"), Controller(kChop));
    // One step of 2.5 s passes clip times 0.25, 1.25 and 2.25, and none of the three may be lost.
    w.scene.Step(2.5f);
    EXPECT_EQ(w.recorder->Count("Strike"), 3);
}

TEST(AnimatorEvents, NothingAdvancesOrFiresWhileTheTimeScaleIsZero) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("miner"), Controller(R"({
      "parameters": [{"name": "Go", "kind": "Trigger"}],
      "states": [
        {"name": "Chop", "clip": {"length": 1, "loop": true, "events": [
          {"time": 0, "method": "Start"}, {"time": 0.25, "method": "Strike"}]}},
        {"name": "Other", "clip": {"length": 1, "events": [{"time": 0, "method": "Start"}]}}],
      "transitions": [{"from": "Chop", "to": "Other",
                       "conditions": [{"parameter": "Go", "mode": "If"}]}]})"));
    w.Run(0.125f);
    ASSERT_EQ(w.recorder->Count("Start"), 1);

    w.scene.time().timeScale = 0.0f;
    a.Play("Chop");  // a fresh start would fire "Start" on its first advance
    a.SetTrigger("Go");
    w.Run(3.0f);
    // Just the Start from before the pause.
    EXPECT_EQ(w.recorder->calls.size(), 1u);
    EXPECT_EQ(a.currentStateName(), "Chop");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_TRUE(a.GetBool("Go")) << "no transition ran, so the trigger waits";

    w.scene.time().timeScale = 1.0f;
    // The waiting trigger is used before the clip advances, so the restarted Chop never fires its
    // Start. The second one counted below comes from Other.
    w.scene.Step(AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Other");
    EXPECT_EQ(w.recorder->Count("Start"), 2);
    EXPECT_EQ(w.recorder->Count("Strike"), 0);
}

TEST(AnimatorEvents, SpeedZeroHoldsTheStateWithoutEvents) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("miner"), Controller(kChop));
    a.SetFloat("Axe Speed", 0.0f);
    // The clip stays at time 0, so the 0.25 s run afterwards ends exactly on the strike.
    w.Run(2.0f);
    EXPECT_TRUE(w.recorder->calls.empty());
    a.SetFloat("Axe Speed", 1.0f);
    w.Run(0.25f);
    EXPECT_EQ(w.recorder->Count("Strike"), 1);
}

TEST(AnimatorEvents, EventsGoToEnabledListenersOnTheAnimatedObjectOnly) {
    AnimWorld w;
    GameObject& miner = w.MakeModel("miner");
    auto& off = miner.AddComponent<anim_test::EventRecorder>();
    off.SetEnabled(false);
    auto& onChild = miner.FindByPath("Body")->AddComponent<anim_test::EventRecorder>();
    w.Animate(miner, Controller(kChop));
    // Added after the animator, while the one made by Animate came before it; both must hear the
    // event, so the order of adding components does not matter.
    auto& second = miner.AddComponent<anim_test::EventRecorder>();
    w.Run(1.0f);
    EXPECT_EQ(w.recorder->Count("Strike"), 1);
    EXPECT_EQ(second.Count("Strike"), 1);
    EXPECT_TRUE(off.calls.empty());
    EXPECT_TRUE(onChild.calls.empty());
}

TEST(AnimatorEvents, AnEventNoListenerTakesIsReportedOnce) {
    AnimWorld w;
    LogCapture log(w.scene.log());
    GameObject& o = w.scene.CreateObject("o");
    // With an empty set this recorder logs the events but reports every one as not taken.
    auto& deaf = o.AddComponent<anim_test::EventRecorder>(std::set<std::string>{});
    o.AddComponent<Animator>().SetController(Controller(kChop));
    w.Run(3.0f);
    // The event is offered on all three loops, but the warning about it comes only once.
    EXPECT_EQ(deaf.Count("Strike"), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Strike"));
}

TEST(AnimatorEvents, AHandlerThatStartsAnotherStateCutsOffTheRestOfTheFrame) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("o"), Controller(R"({
      "states": [
        {"name": "Loop", "clip": {"length": 0.5, "loop": true, "events": [
          {"time": 0.1, "method": "First"}, {"time": 0.2, "method": "Second"}]}},
        {"name": "Still", "clip": {"length": 1}}]})"));
    w.recorder->onEvent = [&](const std::string& m) {
        if (m == "First") a.Play("Still");
    };
    w.scene.Step(0.25f);  // crosses both events in one frame
    // First fires and its handler switches to Still. Second, at 0.2, was also within this step but
    // belongs to a state that is no longer playing.
    EXPECT_EQ(w.recorder->Count("First"), 1);
    EXPECT_EQ(w.recorder->Count("Second"), 0);
    EXPECT_EQ(a.currentStateName(), "Still");
}

TEST(AnimatorEvents, DisabledOrDestroyedAnimatorsStop) {
    AnimWorld w;
    GameObject& o = w.scene.CreateObject("o");
    Animator& a = w.Animate(o, Controller(kChop));
    w.Run(0.5f);
    a.SetEnabled(false);
    w.Run(2.0f);
    EXPECT_EQ(w.recorder->Count("Strike"), 1);
    // Disabling takes the animator out of the system's count, and its clip time stays at 0.5
    // meanwhile.
    EXPECT_EQ(w.system.animatorCount(), 0u);
    a.SetEnabled(true);
    w.Run(0.75f);  // resumes where it stopped: 0.5 -> 1.25
    EXPECT_EQ(w.recorder->Count("Strike"), 2);

    // Destroys the object from inside its own event, while the animator is still in the middle of
    // dispatching.
    w.recorder->onEvent = [&](const std::string&) { w.scene.Destroy(o); };
    // Going from 1.25 to 2.25 puts the strike on the last frame of this run, so object and
    // animator must both be gone by the end of the step that fired it.
    w.Run(1.0f);
    EXPECT_EQ(w.scene.objectCount(), 0u);
    EXPECT_EQ(w.system.animatorCount(), 0u);
}
