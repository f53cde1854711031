#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine;

// The game camera: above and behind, looking down and along +Z.
TEST(Camera, WorldPlusXIsScreenRightAndPlusZIsScreenUp) {
    const glm::ivec2 viewport{540, 960};
    const glm::mat4 vp = perspectiveProjection(50.0f, 540.0f / 960.0f, 0.1f, 100.0f) *
                         lookAtView({0, 10, -8}, {0, 0, 0});
    const glm::vec2 centre = *worldToScreen(vp, viewport, {0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);

    const glm::vec2 right = *worldToScreen(vp, viewport, {2, 0, 0});
    const glm::vec2 ahead = *worldToScreen(vp, viewport, {0, 0, 2});
    EXPECT_GT(right.x, centre.x + 20.0f);
    EXPECT_NEAR(right.y, centre.y, 1e-3f);
    EXPECT_GT(ahead.y, centre.y + 20.0f);
    EXPECT_NEAR(ahead.x, centre.x, 1e-3f);

    // Nearer points are closer in depth: the depth test must keep the nearer surface.
    const glm::vec4 near = vp * glm::vec4(0, 0, -2, 1);
    const glm::vec4 far = vp * glm::vec4(0, 0, 2, 1);
    EXPECT_LT(near.z / near.w, far.z / far.w);
    EXPECT_FALSE(worldToScreen(vp, viewport, {0, 20, -20}));  // behind the camera
    EXPECT_EQ(cameraPosition(lookAtView({0, 10, -8}, {0, 0, 0})), glm::vec3(0, 10, -8));
}
