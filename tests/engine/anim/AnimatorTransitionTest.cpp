/*
 * Drives an Animator through small JSON controllers and checks when it changes state: on triggers,
 * bools and numbers, at an exit time, from any state, and by a direct Play. Tests attach an
 * animator to an object in an AnimWorld, change parameters and step the scene; a parameter moves
 * the state at the next step, while Play acts at once. The world's recorder counts clip events
 * such as Flinch, which tells how often a state began. The timing checks rest on one frame order:
 * a step first picks a transition, then advances the state it is left in.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimWorld.h"

using namespace engine;
using anim_test::AnimWorld;
using anim_test::Controller;

namespace {

// Idle and Walk loops, a flinch on the "Hit" trigger that returns to Idle when it ends, and
// Death from any state.
constexpr const char* kUnit = R"({
  "parameters": [
    {"name": "Move", "kind": "Float"},
    {"name": "Hit", "kind": "Trigger"},
    {"name": "Death", "kind": "Bool"},
    {"name": "Stun", "kind": "Trigger"}
  ],
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true}},
    {"name": "Walk", "clip": {"length": 1, "loop": true}},
    {"name": "Hit", "clip": {"length": 0.5, "events": [{"time": 0, "method": "Flinch"}]}},
    {"name": "Death", "clip": {"length": 1}},
    {"name": "Stunned", "clip": {"length": 1, "loop": true}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Move", "mode": "Greater", "threshold": 0.1}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Move", "mode": "Less", "threshold": 0.1}]},
    {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Walk", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Any", "to": "Death", "conditions": [{"parameter": "Death", "mode": "If"}]},
    {"from": "Any", "to": "Stunned", "conditions": [{"parameter": "Stun", "mode": "If"}],
     "canTransitionToSelf": true}
  ]
})";

}  // namespace

// GetBool reads a trigger as well as a Bool, so the test can see the flag go up on SetTrigger and
// down in the same step that takes Idle to Hit.
TEST(AnimatorTransitions, ATriggerIsConsumedByTheTransitionItFires) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    a.SetTrigger("Hit");
    EXPECT_TRUE(a.GetBool("Hit"));
    w.scene.Step(AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Hit");
    EXPECT_FALSE(a.GetBool("Hit"));

    // One second covers the 0.5 s flinch with time to spare in Idle. Were the trigger still set
    // there, Idle to Hit would hold again and Flinch would count 2.
    w.Run(1.0f);  // the flinch ends, back to Idle, and the spent trigger does not repeat it
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(w.recorder->Count("Flinch"), 1);
}

// An unused trigger has no timeout: it stays up across frames until a transition consumes it or
// ResetTrigger clears it.
TEST(AnimatorTransitions, ATriggerNoTransitionUsesWaitsUntilOneCan) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    a.SetTrigger("Hit");
    w.scene.Step(AnimWorld::kDt);
    a.SetTrigger("Hit");  // Hit has no transition on "Hit": it stays set
    // Only half of the 0.5 s clip has played here, so the exit to Idle is not yet due and nothing
    // can consume the trigger.
    w.Run(0.25f);
    EXPECT_TRUE(a.GetBool("Hit"));
    // About 0.75 s have now passed since the first flinch began. It ended near 0.5 s, Idle took
    // the waiting trigger, and the second flinch is about halfway through, so the state reads Hit
    // with two Flinch events.
    w.Run(0.5f);  // Hit -> Idle -> Hit
    EXPECT_EQ(a.currentStateName(), "Hit");
    EXPECT_EQ(w.recorder->Count("Flinch"), 2);

    // The second flinch is still playing, so this trigger would wait for Idle just as the last one
    // did. Clearing it before any step must leave the count at 2 after a full second.
    a.SetTrigger("Hit");
    a.ResetTrigger("Hit");
    w.Run(1.0f);
    EXPECT_EQ(w.recorder->Count("Flinch"), 2);
}

// kUnit lists its Any transitions after those of Idle and Walk, so reaching Death from Idle with
// Move at 1 shows that Any wins by kind and not by its place in the list.
TEST(AnimatorTransitions, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
    for (const char* from : {"Idle", "Walk", "Hit", "Stunned"}) {
        SCOPED_TRACE(from);
        // A new world for each source state keeps the Death flag and the Death state of one pass
        // out of the next.
        AnimWorld w;
        Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
        ASSERT_TRUE(a.Play(from));
        a.SetFloat("Move", 1.0f);  // Idle -> Walk holds too, but Any is tried first
        a.SetBool("Death", true);
        w.scene.Step(AnimWorld::kDt);
        EXPECT_EQ(a.currentStateName(), "Death");
    }
}

// The condition of an Any transition can still hold once its target is playing. Without
// canTransitionToSelf it is then skipped; with it, the target starts over.
TEST(AnimatorTransitions, AnAnyStateTransitionRestartsItsTargetOnlyWhenAllowed) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    a.SetBool("Death", true);
    w.Run(0.5f);
    EXPECT_EQ(a.currentStateName(), "Death");
    // Death is 1 s long and the step that enters it also advances it, so 0.5 s of running reads
    // 0.5. A restart on each frame would hold it near one frame's worth.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f) << "Death must not restart while it holds";

    // The flag has to drop before Idle is played, or Any to Death would hold again at the next
    // step.
    a.SetBool("Death", false);
    a.Play("Idle");
    a.SetTrigger("Stun");
    w.Run(0.5f);
    EXPECT_EQ(a.currentStateName(), "Stunned");
    a.SetTrigger("Stun");
    w.scene.Step(AnimWorld::kDt);
    // The new trigger takes Stunned to itself, so its time falls from 0.5 to zero and then gains
    // the one frame of this step. The clip is 1 s long, so that reads as exactly kDt.
    EXPECT_FLOAT_EQ(a.normalizedTime(), AnimWorld::kDt) << "Stunned restarts on a new trigger";
}

// Play needs no step and makes no blend: name, time and IsInTransition are read straight after the
// call.
TEST(AnimatorTransitions, PlayJumpsToAStateAtOnce) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    w.Run(0.5f);
    ASSERT_TRUE(a.Play("Hit"));
    EXPECT_EQ(a.currentStateName(), "Hit");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_FALSE(a.IsInTransition());
    w.scene.Step(AnimWorld::kDt);
    // The event sits at time 0 of the clip. The first step after Play must include that starting
    // instant, or events at 0 would be lost.
    EXPECT_EQ(w.recorder->Count("Flinch"), 1) << "the state plays from its start";

    // The second argument is where the state starts, and normalizedTime reads it back before any
    // step has run.
    ASSERT_TRUE(a.Play("Walk", 0.5f));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
}

// A failed Play returns false and leaves both state and time alone, so Idle keeps its 0.25 s. The
// warning carries the unknown name.
TEST(AnimatorTransitions, PlayingAnUnknownStateWarnsAndChangesNothing) {
    AnimWorld w;
    LogCapture log(w.scene.log());
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    w.Run(0.25f);
    EXPECT_FALSE(a.Play("Dance"));
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dance"));
}

// Exit time 1 means the end of the 0.5 s clip. It is compared with the time reached by earlier
// steps, so the source shows its last frame before it is left.
TEST(AnimatorTransitions, ExitTimeWaitsForTheSourceToPlayThatFar) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    a.Play("Hit");
    w.Run(0.5f - AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Hit");
    // This step begins one frame short of the end, so the exit is not yet due when transitions are
    // tried. The next step finds it due.
    w.scene.Step(AnimWorld::kDt);  // reaches the end
    EXPECT_EQ(a.currentStateName(), "Hit");
    w.scene.Step(AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST(AnimatorTransitions, ConditionModesCompareTheParameterWithTheThreshold) {
    struct Case {
        const char* kind;
        const char* mode;
        const char* threshold;  // JSON, or "" for none
        void (*set)(Animator&);
        bool fires;
    };
    const Case cases[] = {
        {"Bool", "If", "", [](Animator& a) { a.SetBool("P", true); }, true},
        {"Bool", "If", "", [](Animator& a) { a.SetBool("P", false); }, false},
        {"Bool", "IfNot", "", [](Animator& a) { a.SetBool("P", false); }, true},
        {"Trigger", "IfNot", "", [](Animator& a) { a.SetTrigger("P"); }, false},
        {"Float", "Greater", "0.5", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"Float", "Greater", "0.5", [](Animator& a) { a.SetFloat("P", 0.51f); }, true},
        {"Float", "Less", "0.5", [](Animator& a) { a.SetFloat("P", 0.49f); }, true},
        {"Float", "Less", "0.5", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"Int", "Greater", "0", [](Animator& a) { a.SetInteger("P", 1); }, true},
        {"Int", "Less", "1", [](Animator& a) { a.SetInteger("P", 1); }, false},
        {"Int", "Equals", "2", [](Animator& a) { a.SetInteger("P", 2); }, true},
        {"Int", "Equals", "2", [](Animator& a) { a.SetInteger("P", 3); }, false},
        {"Int", "NotEqual", "2", [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"Int", "NotEqual", "2", [](Animator& a) { a.SetInteger("P", 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.mode + " " + c.threshold);
        // The text is pasted after the mode inside the condition object, so 0.5 becomes a further
        // "threshold": 0.5 member. If and IfNot cases leave the key out altogether.
        const std::string threshold =
            *c.threshold ? std::string(R"(, "threshold": )") + c.threshold : "";
        const std::string json =
            std::string(R"({"parameters": [{"name": "P", "kind": ")") + c.kind +
            R"("}], "states": [{"name": "A", "clip": {"length": 1, "loop": true}},
              {"name": "B", "clip": {"length": 1, "loop": true}}],
              "transitions": [{"from": "A", "to": "B", "conditions": [
                {"parameter": "P", "mode": ")" +
            c.mode + "\"" + threshold + "}]}]}";
        AnimWorld w;
        Animator& a = w.Animate(w.scene.CreateObject("o"), Controller(json));
        c.set(a);
        w.scene.Step(AnimWorld::kDt);
        EXPECT_EQ(a.currentStateName(), c.fires ? "B" : "A");
    }
}

// Three rounds of two wrong calls give two warnings and not six, so a repeated mistake does not
// flood the log. A converted SetInteger of 1 would exceed 0.1 and start Walk, hence the check for
// Idle.
TEST(AnimatorTransitions, ParametersOfAnotherKindOrNameAreIgnoredWithOneWarning) {
    AnimWorld w;
    LogCapture log(w.scene.log());
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    for (int i = 0; i < 3; ++i) {
        a.SetInteger("Move", 1);  // a Float
        a.SetFloat("Speed", 2.0f);
    }
    w.scene.Step(AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.GetFloat("Move"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    a.SetFloat("Move", 1.0f);
    w.scene.Step(AnimWorld::kDt);
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.GetFloat("Move"), 1.0f);
}

// "defaultState" overrides list order, as B is second. Setting another controller drops values
// even for a shared name: Move goes from 5 to the 0 of kUnit.
TEST(AnimatorTransitions, ANewControllerStartsFromItsDefaults) {
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(R"({
      "parameters": [{"name": "Move", "kind": "Float", "default": 1},
                     {"name": "Count", "kind": "Int", "default": 3},
                     {"name": "On", "kind": "Bool", "default": true}],
      "defaultState": "B",
      "states": [{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}]})"));
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_FLOAT_EQ(a.GetFloat("Move"), 1.0f);
    EXPECT_EQ(a.GetInteger("Count"), 3);
    EXPECT_TRUE(a.GetBool("On"));
    a.SetFloat("Move", 5.0f);
    a.SetController(Controller(kUnit));
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.GetFloat("Move"), 0.0f);
}

// States sit for many frames with nothing to take; whatever changes then must still be seen.
TEST(AnimatorTransitions, ConditionsThatComeToHoldAfterQuietFramesStillFire) {
    struct Step {
        const char* what;
        void (*change)(Animator&);
        const char* state;  // after the next frame
    };
    // The entries run in order on one animator, so each starts from the state the one before it
    // left. Inserting or moving an entry changes what the later ones must expect.
    const Step steps[] = {
        {"nothing to take", [](Animator&) {}, "Idle"},
        {"Move raised", [](Animator& a) { a.SetFloat("Move", 0.5f); }, "Walk"},
        {"Move set to what it is", [](Animator& a) { a.SetFloat("Move", 0.5f); }, "Walk"},
        {"Move dropped", [](Animator& a) { a.SetFloat("Move", 0.0f); }, "Idle"},
        {"Walk played with Move low", [](Animator& a) { a.Play("Walk"); }, "Idle"},
        {"Idle played again", [](Animator& a) { a.Play("Idle"); }, "Idle"},
        {"a trigger", [](Animator& a) { a.SetTrigger("Hit"); }, "Hit"},
        {"the flinch ends", [](Animator&) {}, "Idle"},
        {"raised and dropped between frames",
         [](Animator& a) {
             // Both writes land before the step, which sees just the last value; 0 is not above
             // 0.1, so Idle stays.
             a.SetFloat("Move", 0.5f);
             a.SetFloat("Move", 0.0f);
         },
         "Idle"},
        {"death", [](Animator& a) { a.SetBool("Death", true); }, "Death"},
    };
    AnimWorld w;
    Animator& a = w.Animate(w.scene.CreateObject("unit"), Controller(kUnit));
    for (const Step& s : steps) {
        // The wait is longer than the 0.5 s Hit clip, so the entry after the trigger already finds
        // the flinch over.
        w.Run(0.75f);  // quiet frames first
        s.change(a);
        w.scene.Step(AnimWorld::kDt);
        EXPECT_EQ(a.currentStateName(), s.state) << s.what;
    }
}
