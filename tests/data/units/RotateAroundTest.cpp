#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/support/WorldScene.h"
#include "data/units/RotateAround.h"

using world_test::WorldScene;

namespace {

// Angle between two rotations, in degrees.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * engine::kRad2Deg;
}

TEST(RotateAround, TurnsSevenDegreesPerSecondAboutItsOwnUpAxis) {
    WorldScene world;
    engine::GameObject& tool = world.Load(R"({"name": "Tool", "rotation": [0, 0, 90],
        "components": [{"type": "RotateAround"}]})");
    const engine::Quat start = tool.transform().localRotation();
    world.Step(50);  // 1 s

    const engine::Quat expected =
        start * glm::angleAxis(7.0f * engine::kDeg2Rad, engine::Vec3(0, 1, 0));
    EXPECT_LT(AngleBetween(tool.transform().localRotation(), expected), 0.01f);
    // About the tool's own up axis, which here lies along the world's X: that axis stays put.
    const engine::Vec3 up = tool.transform().up();
    EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-4f);
}

}  // namespace
