/*
 * Checks two visual components over simulated time: a tool that spins at a fixed rate and a help
 * bubble that pops after random waits until it is stopped. Each test loads a small JSON object,
 * steps fixed frames and reads the resulting transform. Two of the bubble tests share FirstPop,
 * which advances the scene until the scale changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "data/support/WorldScene.h"
#include "data/units/RotateAround.h"
#include "data/units/ShakeRotater.h"

using world_test::WorldScene;

namespace {

// Angle between two rotations, in degrees.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps acos from returning NaN when rounding pushes the dot product slightly over.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * engine::kRad2Deg;
}

TEST(RotateAround, TurnsSevenDegreesPerSecondAboutItsOwnUpAxis) {
    WorldScene world;
    engine::GameObject& tool = world.Load(R"({"name": "Tool", "rotation": [0, 0, 90],
        "components": [{"type": "RotateAround"}]})");
    const engine::Quat start = tool.transform().localRotation();
    world.Step(50);  // 1 s

    // Multiplying on the right turns about the tool's local Y; on the left it would turn about the
    // world's Y instead.
    const engine::Quat expected =
        start * glm::angleAxis(7.0f * engine::kDeg2Rad, engine::Vec3(0, 1, 0));
    EXPECT_LT(AngleBetween(tool.transform().localRotation(), expected), 0.01f);
    // About the tool's own up axis, which here lies along the world's X: that axis stays put.
    const engine::Vec3 up = tool.transform().up();
    EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-4f);
}

const char* kBubble = R"({"name": "Helper", "components": [
    {"type": "ShakeRotater", "helpText": {"path": "Label/Text"}, "canvas": {"path": "Label"}}],
    "children": [{"name": "Label", "children": [{"name": "Text"}]}]})";

// The time of the first frame at which the bubble starts to pop (its scale leaves 1).
std::optional<float> FirstPop(WorldScene& world, engine::GameObject& text, float within) {
    for (float t = 0.0f; t < within; t += world_test::kFrame) {
        world.Step();
        // Returning here leaves the scene in mid-pop, and a caller can step on from there.
        if (text.transform().localScale().x != 1.0f) return world.scene().time().time;
    }
    return std::nullopt;
}

TEST(ShakeRotater, BubbleFirstPopsBetweenTwoAndAHalfAndFiveSeconds) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        WorldScene world(seed);
        engine::GameObject& helper = world.Load(kBubble);
        const auto pop = FirstPop(world, *helper.FindByPath("Label/Text"), 6.0f);
        ASSERT_TRUE(pop);
        EXPECT_GE(*pop, 2.5f);
        // Two frames of slack, 0.04 s, because a pop is only seen at a frame boundary.
        EXPECT_LE(*pop, 5.0f + 2 * world_test::kFrame);
    }
}

TEST(ShakeRotater, BubbleGrowsBackAfterAPopAndNeverShowsAfterTheStop) {
    WorldScene world;
    engine::GameObject& helper = world.Load(kBubble);
    engine::GameObject& text = *helper.FindByPath("Label/Text");
    ASSERT_TRUE(FirstPop(world, text, 6.0f));
    world.Step(30);  // the pop tween has finished
    EXPECT_NEAR(text.transform().localScale().x, 1.0f, 1e-3f);

    helper.GetComponent<ShakeRotater>()->Stop();
    EXPECT_FALSE(helper.FindByPath("Label")->activeSelf());
    for (int i = 0; i < 1000; ++i) {  // 20 s: several pops would have come
        world.Step();
        ASSERT_EQ(text.transform().localScale(), engine::Vec3(0.0f)) << "frame " << i;
    }
}

TEST(ShakeRotater, StopBeforeTheFirstFrameKeepsTheBubbleAway) {
    WorldScene world;
    engine::GameObject& helper = world.Load(kBubble);
    helper.GetComponent<ShakeRotater>()->Stop();
    engine::GameObject& text = *helper.FindByPath("Label/Text");
    // 400 frames are 8 s, well past the latest first pop at about 5 s.
    world.Step(400);
    EXPECT_EQ(text.transform().localScale(), engine::Vec3(0.0f));
}

}  // namespace
