/*
 * Runs small controllers on a model and checks what their curves do to the child transforms. The
 * animator binds curve paths to children, samples them each frame, blends during a crossfade and
 * returns parts to their rest pose when the new state does not animate them. Rest poses belong to
 * the binding, so parts added or turned later count only after Rebind. The later tests cover poses
 * that do not change, which must leave world versions alone yet still match a fresh calculation
 * bit for bit.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "AnimWorld.h"

using namespace engine;
using anim_test::AnimWorld;
using anim_test::Controller;

namespace {

// Swing swings the right arm forward over one second (linear) and raises the left leg
// relative to where the model put it; Rest animates nothing.
constexpr const char* kSwing = R"({
  "parameters": [{"name": "Stop", "kind": "Bool"}],
  "states": [
    {"name": "Swing", "clip": {"length": 1, "loop": true, "curves": [
      {"path": "Body/ArmR", "property": "localEuler",
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [-90, 0, 0]}]},
      {"path": "LegL", "property": "localPosition", "relative": true,
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [0, 0.2, 0]},
                {"t": 1, "value": [0, 0, 0]}]},
      {"path": "Body", "property": "localScale", "interpolation": "Smooth",
       "keys": [{"t": 0, "value": [1, 1, 1]}, {"t": 1, "value": [2, 2, 2]}]}]}},
    {"name": "Rest", "clip": {"length": 1, "loop": true}}
  ],
  "transitions": [{"from": "Swing", "to": "Rest", "duration": 0.25,
                   "conditions": [{"parameter": "Stop", "mode": "If"}]}]
})";

// The angle between two rotations is twice the arc cosine of their dot product. The absolute value
// is needed because q and -q are the same rotation, and the cap at 1 because rounding could push
// the dot product over it and make acos return NaN.
float AngleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

}  // namespace

TEST(AnimatorCurves, KeysAreSampledOntoTheChildTransforms) {
    AnimWorld w;
    GameObject& model = w.MakeModel("model");
    Animator& a = w.Animate(model, Controller(kSwing));
    Transform& arm = model.FindByPath("Body/ArmR")->transform();
    Transform& leg = model.FindByPath("LegL")->transform();
    Transform& body = model.FindByPath("Body")->transform();
    // Read before the first frame, since the leg's curve is relative and later values already
    // contain its offset.
    const Vec3 legRest = leg.localPosition();

    // A quarter into the clip the arm is at -90 x 0.25 = -22.5 and the leg halfway up its 0.2
    // rise. The smooth scale curve gives 3 x 0.25^2 - 2 x 0.25^3 = 0.15625 above 1.
    w.Run(0.25f);
    EXPECT_LT(AngleBetween(arm.localRotation(), EulerToQuat({-22.5f, 0, 0})), 0.01f);
    EXPECT_NEAR(leg.localPosition().y, legRest.y + 0.1f, 1e-5f);
    EXPECT_NEAR(body.localScale().x, 1.0f + 0.15625f, 1e-5f) << "smoothstep of 0.25";

    w.Run(0.25f);
    EXPECT_LT(AngleBetween(arm.localRotation(), EulerToQuat({-45, 0, 0})), 0.01f);
    EXPECT_NEAR(leg.localPosition().y, legRest.y + 0.2f, 1e-5f);
    EXPECT_NEAR(leg.localPosition().x, legRest.x, 1e-6f);
    // One target per animated child: Body/ArmR, LegL and Body.
    EXPECT_EQ(a.boundTargetCount(), 3u);
}

TEST(AnimatorCurves, ACrossfadeBlendsToTheNextStateAndUnanimatedPartsReturnToRest) {
    AnimWorld w;
    GameObject& model = w.MakeModel("model");
    Animator& a = w.Animate(model, Controller(kSwing));
    Transform& arm = model.FindByPath("Body/ArmR")->transform();
    Transform& leg = model.FindByPath("LegL")->transform();
    const Quat armRest = arm.localRotation();
    const Vec3 legRest = leg.localPosition();

    w.Run(0.5f);  // arm at -45, leg raised 0.2
    a.SetBool("Stop", true);
    w.Run(0.125f);  // halfway through the fade
    // The new state is already the current one while the fade still runs.
    EXPECT_EQ(a.currentStateName(), "Rest");
    EXPECT_TRUE(a.IsInTransition());
    // The outgoing pose stays as it was when the fade began: half of -45 is -22.5 and half of 0.2
    // is 0.1. Had Swing played on for 0.125 s, the arm would be near -28 and the leg at 0.075.
    EXPECT_LT(AngleBetween(arm.localRotation(), EulerToQuat({-22.5f, 0, 0})), 0.05f);
    EXPECT_NEAR(leg.localPosition().y, legRest.y + 0.1f, 1e-5f);

    w.Run(0.125f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_LT(AngleBetween(arm.localRotation(), armRest), 0.01f);
    EXPECT_NEAR(leg.localPosition().y, legRest.y, 1e-6f);
}

TEST(AnimatorCurves, MissingChildrenAreReportedAndTheOthersStillMove) {
    AnimWorld w;
    // In place before the animator is added, so a warning given while binding is caught.
    LogCapture log(w.scene.log());
    GameObject& model = w.scene.CreateObject("model");
    GameObject& leg = w.scene.CreateObject("LegL", &model);
    Animator& a = w.Animate(model, Controller(kSwing));
    w.Run(0.5f);
    EXPECT_NEAR(leg.transform().localPosition().y, 0.2f, 1e-5f);
    EXPECT_EQ(a.boundTargetCount(), 1u);
    // Both Body and Body/ArmR are absent, yet there is one warning in total and not one per path.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Body/ArmR"));
}

TEST(AnimatorCurves, PartsBuiltAfterBindingAreFoundOnRebind) {
    AnimWorld w;
    GameObject& model = w.scene.CreateObject("model");
    Animator& a = w.Animate(model, Controller(kSwing));
    w.Run(0.25f);
    GameObject& leg = w.scene.CreateObject("LegL", &model);
    w.Run(0.25f);
    // The leg appeared after the paths were bound, so its curve does not reach it yet.
    EXPECT_FLOAT_EQ(leg.transform().localPosition().y, 0.0f);
    a.Rebind();
    w.Run(0.25f);
    // The curve passes 0.1 at 0.25 on the way up and at 0.75 on the way down, so this holds
    // whether or not a rebind restarts the clip.
    EXPECT_NEAR(leg.transform().localPosition().y, 0.1f, 1e-5f);
}

TEST(AnimatorCurves, AHeldPoseLeavesTheTransformsBelowItAsTheyAre) {
    AnimWorld w;
    GameObject& model = w.MakeModel("model");
    Animator& a = w.Animate(model, Controller(kSwing));
    const Transform& hand = model.FindByPath("Body/ArmR/Hand")->transform();
    const Transform& leg = model.FindByPath("LegL")->transform();
    // The version moves only over world values that were read, as a collider reads them.
    auto versionAfter = [&](float seconds) {
        // The positions are read on purpose after the run: without that, movement would not show
        // in the versions compared here.
        w.Run(seconds);
        hand.position();
        leg.position();
        return std::pair(hand.worldVersion(), leg.worldVersion());
    };
    const auto swinging = versionAfter(0.25f);
    EXPECT_NE(versionAfter(0.25f), swinging) << "a swinging arm moves the hand";

    a.SetBool("Stop", true);
    const auto atRest = versionAfter(0.5f);  // past the crossfade: Rest holds every part at rest
    const Vec3 handPosition = hand.position();
    // Another 32 frames in Rest must not move the version, or whatever watches it would take a
    // still hand for a moving one.
    EXPECT_EQ(versionAfter(0.5f), atRest);
    EXPECT_EQ(hand.position(), handPosition);
}

namespace {

// Two poses held by one-key curves (the arm relative to its rest), a bob whose keys are all
// equal, and a nod that holds still for half a second before it turns.
constexpr const char* kPoses = R"({
  "parameters": [{"name": "Up", "kind": "Bool"}],
  "states": [
    {"name": "Down", "clip": {"length": 1, "loop": true, "curves": [
      {"path": "Body/ArmR", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [-30, 0, 0]}]},
      {"path": "Body", "property": "localPosition",
       "keys": [{"t": 0, "value": [0, 0.5, 0]}, {"t": 1, "value": [0, 0.5, 0]}]},
      {"path": "Body/Head", "property": "localEuler",
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [0, 0, 0]},
                {"t": 1, "value": [40, 0, 0]}]}]}},
    {"name": "Up", "clip": {"length": 1, "loop": true, "curves": [
      {"path": "Body/ArmR", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [0, 0, 160]}]}]}}
  ],
  "transitions": [
    {"from": "Down", "to": "Up", "conditions": [{"parameter": "Up", "mode": "If"}]},
    {"from": "Up", "to": "Down", "conditions": [{"parameter": "Up", "mode": "IfNot"}]}]
})";

}  // namespace

TEST(AnimatorCurves, HeldPosesFollowTheStateAndTheRestPoseTheyWereBoundTo) {
    AnimWorld w;
    GameObject& model = w.MakeModel("model");
    Animator& a = w.Animate(model, Controller(kPoses));
    Transform& arm = model.FindByPath("Body/ArmR")->transform();
    Transform& body = model.FindByPath("Body")->transform();
    // Rest values have to be read before the first frame, as the Down pose changes both parts.
    const Quat armRest = arm.localRotation();
    const Vec3 bodyRest = body.localPosition();

    struct Step {
        bool up;
        Vec3 arm;  // turn on top of the arm's rest
        bool bodyAtRest;
    };
    // Each state comes round twice, so a held pose must be applied again on return and not just
    // the first time. Up has no curve for Body, which therefore goes back from 0.5 to the model's
    // own height.
    const Step steps[] = {{false, {-30, 0, 0}, false},
                          {true, {0, 0, 160}, true},
                          {false, {-30, 0, 0}, false},
                          {true, {0, 0, 160}, true}};
    for (const Step& s : steps) {
        a.SetBool("Up", s.up);
        w.Run(0.25f);
        // Exact bits, with the turn applied after the rest rotation; the other order would give a
        // different rotation once the rest is turned.
        EXPECT_TRUE(SameBits(arm.localRotation(), armRest * EulerToQuat(s.arm)))
            << (s.up ? "Up" : "Down");
        EXPECT_EQ(body.localPosition(), s.bodyAtRest ? bodyRest : Vec3(0, 0.5f, 0));
    }

    // Rebuilt with the arm turned: the held pose now turns from there.
    arm.SetLocalRotation(EulerToQuat({0, 90, 0}));
    // Makes the arm's present rotation its new rest. The state is still Up, so the result is the
    // 90 degree turn followed by the 160 degree pose.
    a.Rebind();
    w.Run(0.25f);
    EXPECT_TRUE(SameBits(arm.localRotation(), EulerToQuat({0, 90, 0}) * EulerToQuat({0, 0, 160})));
}

TEST(AnimatorCurves, ARotationIsTurnedAnewWheneverItsAnglesMove) {
    AnimWorld w;
    GameObject& model = w.MakeModel("model");
    Animator& a = w.Animate(model, Controller(kPoses));
    const Transform& head = model.FindByPath("Body/Head")->transform();
    // Picked by position: the third curve of the first state in kPoses is the one for Body/Head,
    // so reordering that text breaks this test.
    const AnimationCurve& nod = a.controller()->states[0].clip.curves[2];
    // Through the still half, the turn, and round the loop to the still half again.
    for (int frame = 1; frame <= 96; ++frame) {
        w.scene.Step(AnimWorld::kDt);
        // Frame counts over 64 are exact, so this equals the animator's own clip time. Frames 1 to
        // 32 are still, 33 to 63 turn, 64 wraps to 0, and the rest are still again.
        const float clipTime = std::fmod(frame * AnimWorld::kDt, 1.0f);
        // Compared with a conversion made afresh from the curve, so a rotation kept from an
        // earlier frame while the angles moved would fail.
        ASSERT_TRUE(SameBits(head.localRotation(), EulerToQuat(nod.Sample(clipTime))))
            << "frame " << frame;
    }
}
