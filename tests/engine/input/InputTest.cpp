/*
 * Checks how queued input events become per-frame state. Events wait until scene.Step applies them
 * in order; pointer and key edges then last for that frame, while the held state and the position
 * stay until an event changes them. A frame takes in one press and its release: a further press
 * waits for the next frame, along with everything queued behind it.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(Input, PointerEdgesLastOneFrame) {
    Scene scene;
    Input& input = scene.AddModule<Input>();
    input.Queue(PointerDown{{10, 20}});
    scene.Step(0.016f);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(10, 20));
    input.Queue(PointerMove{{30, 40}});
    scene.Step(0.016f);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(30, 40));
    input.Queue(PointerUp{{31, 41}});
    scene.Step(0.016f);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    // Nothing is queued for this step, so the edge must clear by itself.
    scene.Step(0.016f);
    EXPECT_FALSE(input.pointerUp());
}

TEST(Input, TapWithinOneFrameReportsBothEdgesAndKeysClearNextFrame) {
    Scene scene;
    Input& input = scene.AddModule<Input>();
    input.Queue(PointerDown{{5, 5}});
    input.Queue(PointerUp{{5, 5}});
    input.Queue(KeyDown{"D"});
    scene.Step(0.016f);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
    // Held is the state after the frame's last event, so a complete tap leaves it false although
    // both edges are reported.
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.KeyWentDown("D"));
    EXPECT_FALSE(input.KeyWentDown("Q"));
    scene.Step(0.016f);
    EXPECT_FALSE(input.KeyWentDown("D"));
}

TEST(Input, ReleaseWithoutPressIsNotAnEdge) {
    Scene scene;
    Input& input = scene.AddModule<Input>();
    // No press came before this, so there is nothing for the release to end.
    input.Queue(PointerUp{{1, 1}});
    scene.Step(0.016f);
    EXPECT_FALSE(input.pointerUp());
}

TEST(Input, APressAfterTheFramesReleaseWaitsForTheNextFrame) {
    Scene scene;
    Input& input = scene.AddModule<Input>();
    input.Queue(PointerDown{{5, 5}});
    input.Queue(PointerUp{{5, 5}});
    input.Queue(PointerDown{{300, 400}});
    input.Queue(PointerMove{{320, 400}});
    input.Queue(KeyDown{"D"});
    // Takes only the first press and release; the second press, the move and the key stay queued
    // in that order.
    scene.Step(0.016f);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(5, 5)) << "the tap is read where it was made";
    EXPECT_FALSE(input.KeyWentDown("D")) << "queued after the second press, so it follows it";
    scene.Step(0.016f);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_FALSE(input.pointerUp());
    EXPECT_TRUE(input.pointerHeld());
    // The press at 300 and the move to 320 fall in the same frame, so the later position is the
    // one reported.
    EXPECT_EQ(input.pointerPosition(), Vec2(320, 400));
    EXPECT_TRUE(input.KeyWentDown("D"));
}
