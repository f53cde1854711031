/*
 * Checks the values that tweens write over time against numbers worked out by hand, after running
 * a test world for part or all of a duration. Interpolated values get a tolerance, while end
 * values are compared exactly unless they pass through a parent's transform, because a finished
 * tween must land on its target and not merely near it. The cases cover moves, jumps, rotations,
 * scales and plain variables, along with delays and the time scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenWorld.h"
#include "support/Near.h"

using testing_support::ExpectExact;
using testing_support::ExpectNear;

using namespace engine;
using tween_test::TweenWorld;

TEST(TweenMotion, MoveFollowsOutQuadByDefaultAndEndsOnTheTarget) {
    TweenWorld w;
    GameObject& a = w.Make("a", {0, 0, 0});
    GameObject& b = w.Make("b", {0, 0, 0});
    w.tweens.Move(a, {10, 0, 0}, 1.0f);
    w.tweens.Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.Run(0.5f);
    // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, so a is at 7.5 while the linear b is at 5.
    EXPECT_FLOAT_EQ(a.transform().position().x, 7.5f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 5.0f);
    w.Run(0.5f);
    ExpectExact(a.transform().position(), {10, 0, 0});
    EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(TweenMotion, WorldAndLocalMovesUnderAMovedParent) {
    TweenWorld w;
    GameObject& parent = w.Make("parent", {100, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& world = w.Make("world", {0, 0, 0}, &parent);
    GameObject& local = w.Make("local", {0, 0, 0}, &parent);
    w.tweens.Move(world, {104, 0, 0}, 1.0f);
    w.tweens.LocalMove(local, {0, 3, 0}, 1.0f);
    w.Run(1.0f);
    ExpectNear(world.transform().position(), {104, 0, 0});
    // The parent sits at 100 with scale 2, so world x 104 is (104 - 100) / 2 = 2 in local space.
    ExpectNear(world.transform().localPosition(), {2, 0, 0});
    ExpectExact(local.transform().localPosition(), {0, 3, 0});
}

TEST(TweenMotion, StartIsReadWhenTheTweenStartsSoChainedTweensCompose) {
    TweenWorld w;
    GameObject& a = w.Make("a");
    w.tweens.Move(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.tweens.Move(a, {10, 10, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    w.Run(1.5f);
    // The second move runs from (10, 0, 0) and is half done, so x stays 10 and y is 5. Had it read
    // its start at creation, when a was at the origin, x would have fallen back to 5.
    ExpectNear(a.transform().position(), {10, 5, 0});
    w.Run(0.5f);
    ExpectExact(a.transform().position(), {10, 10, 0});
}

TEST(TweenMotion, GameTimeDrivesTweensAndTimeScaleZeroFreezesThem) {
    TweenWorld w;
    GameObject& a = w.Make("a");
    w.tweens.Move(a, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    w.scene.time().timeScale = 0.0f;
    w.Run(5.0f);
    ExpectExact(a.transform().position(), {0, 0, 0});
    // The frozen tween is still in its delay, and that already counts as tweening.
    EXPECT_TRUE(w.tweens.IsTweening(a));
    w.scene.time().timeScale = 0.5f;
    w.Run(1.0f);  // half a second of game time: the delay and a quarter of the run
    ExpectNear(a.transform().position(), {2, 0, 0});
    w.scene.time().timeScale = 1.0f;
    w.Run(0.75f);
    ExpectExact(a.transform().position(), {8, 0, 0});
}

TEST(TweenMotion, JumpHopsAtThePowerHeightAndLandsExactlyOnTheTarget) {
    struct Case {
        int count;
        bool local;
        bool snapping;
        Vec3 to;
    };
    const Case cases[] = {
        {1, false, false, {3.3f, 0.0f, -2.1f}},
        {2, false, false, {-1.7f, 0.0f, 5.9f}},
        {3, true, false, {0.3f, 0.0f, 0.7f}},
        {2, false, true, {5.0f, 0.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TweenWorld w;
        // The offset keeps local and world positions different, so a local jump that mixed them up
        // would miss its target.
        GameObject& parent = w.Make("parent", {4, 0, 1});
        GameObject& o = w.Make("o", {0.1f, 0.0f, 0.2f}, c.local ? &parent : nullptr);
        const float power = 2.5f;
        if (c.local)
            w.tweens.LocalJump(o, c.to, power, c.count, 1.0f, c.snapping);
        else
            w.tweens.Jump(o, c.to, power, c.count, 1.0f, c.snapping);

        std::vector<float> heights;
        bool snapped = true;
        // 1/64 has an exact binary form, so 64 frames add up to exactly one second and the last
        // frame is the landing.
        for (int frame = 0; frame < 64; ++frame) {
            w.scene.Step(1.0f / 64.0f);
            const Vec3 p = o.transform().localPosition();
            heights.push_back(p.y);
            // The landing frame is left out, since it holds the exact target with or without
            // snapping. The check is meant for the frames on the way.
            if (frame < 63) snapped = snapped && p == glm::round(p);
        }
        ExpectExact(o.transform().localPosition(), c.to);
        EXPECT_EQ(snapped, c.snapping);
        int peaks = 0;
        float top = 0.0f;
        // The first and last samples lack a neighbour on one side. Asking for a strict rise before
        // but allowing equality after counts a top made of two equal samples once.
        for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
            top = std::max(top, heights[i]);
            if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
        }
        // Snapped heights move in whole steps, and each step up onto a level held for several
        // frames would count as a peak. Only the highest value is checked there: 2.5 rounds to 3.
        if (!c.snapping) {
            EXPECT_EQ(peaks, c.count);
            EXPECT_NEAR(top, power, 0.01f);
        } else {
            EXPECT_EQ(top, std::round(power));
        }
    }
}

TEST(TweenMotion, RotateEulerTakesTheShortestWayOnEachAngle) {
    struct Case {
        Vec3 from;
        Vec3 to;
        Vec3 middle;
    };
    // From 350 to 10 the short way is up by 20 through 0, not down by 340. From 0 to -270 it is up
    // by 90, so the middle is 45, and from 10 to 330 it is down by 40, so the middle is 350.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},   {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, -270, 0}, {0, 45, 0}},  {{20, 340, 0}, {-20, 20, 0}, {0, 0, 0}},
        {{0, 0, 10}, {0, 0, 330}, {0, 0, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z);
        TweenWorld w;
        GameObject& o = w.Make("o");
        o.transform().SetLocalEulerAngles(c.from);
        w.tweens.LocalRotateEuler(o, c.to, 1.0f).SetEase(Ease::Linear);
        w.Run(0.5f);
        // A quaternion and its negative describe the same rotation, so the absolute dot product of
        // the two unit quaternions is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), EulerToQuat(c.middle))), 1.0f,
                    1e-5f);
        w.Run(0.5f);
        EXPECT_EQ(o.transform().localRotation(), EulerToQuat(c.to));
    }
}

TEST(TweenMotion, WorldRotateEulerUnderATurnedParent) {
    TweenWorld w;
    GameObject& parent = w.Make("parent");
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& o = w.Make("o", {}, &parent);
    w.tweens.RotateEuler(o, {0, 120, 0}, 1.0f).SetEase(Ease::Linear);
    w.Run(0.5f);
    // The object starts with its parent's world angle of 90, and halfway to 120 is 105. At the end
    // its local angle is 120 - 90 = 30.
    EXPECT_NEAR(o.transform().eulerAngles().y, 105.0f, 1e-3f);
    w.Run(0.5f);
    ExpectNear(o.transform().localEulerAngles(), {0, 30, 0}, 1e-3f);
}

TEST(TweenMotion, ScaleAndValueTweens) {
    TweenWorld w;
    GameObject& o = w.Make("o");
    w.tweens.Scale(o, 3.0f, 1.0f).SetEase(Ease::Linear);

    std::vector<float> seen;
    // This form has no target and is given its start value, so the setter sees 3 halfway from 2 to
    // 4.
    w.tweens.Float(2.0f, 4.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);

    // A value on a target starts from what the getter says when its delay is over.
    float fill = 0.2f;
    w.tweens
        .Float(
            Ref<Object>(o), [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    Vec4 colour(1, 1, 1, 1);
    w.tweens.Float4(
        Ref<Object>(o), [&] { return colour; }, [&](Vec4 c) { colour = c; },
        Vec4(0.1f, 0.2f, 0.3f, 0.5f), 1.0f);

    w.Run(0.25f);
    EXPECT_FLOAT_EQ(fill, 0.2f) << "untouched during its delay";
    // Changed while the delay is still running. Starting from 0.6, the tween is at 0.8 halfway to
    // 1; had it kept the 0.2 from its creation, it would be at 0.6.
    fill = 0.6f;
    w.Run(0.25f);
    ExpectNear(o.transform().localScale(), {2, 2, 2});
    EXPECT_FLOAT_EQ(seen.back(), 3.0f);
    // One second has passed, so the scale, the plain value and the colour are finished, while the
    // delayed fill has run for only half of its duration.
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(fill, 0.8f);
    ExpectExact(o.transform().localScale(), {3, 3, 3});
    EXPECT_EQ(seen.back(), 4.0f);
    EXPECT_EQ(colour, Vec4(0.1f, 0.2f, 0.3f, 0.5f));
    w.Run(0.5f);
    EXPECT_EQ(fill, 1.0f);
}
