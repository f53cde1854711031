#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/CameraView.h"
#include "engine/graphics/GraphicsWorld.h"

using namespace graphicstest;

namespace {

constexpr float kTan30 = 0.57735027f;

}  // namespace

TEST(CameraView, KnownPointsLandWhereThePerspectiveSaysOnAPortraitScreen) {
    GraphicsWorld w(540, 960);
    Camera& camera = w.AddCamera({0, 10, -10}, {0, 0, 0});
    camera.fieldOfView = 60.0f;
    const float distance = std::sqrt(200.0f);
    const float aspect = 540.0f / 960.0f;
    // One unit to the right at the target's depth: x = 1 / (d tan(fov / 2) aspect) in NDC.
    const float right = 0.5f + 0.5f / (distance * kTan30 * aspect);

    struct Case {
        Vec3 world;
        Vec2 viewport;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f}},
        {{1, 0, 0}, {right, 0.5f}},
        {{-1, 0, 0}, {1.0f - right, 0.5f}},
    };
    for (const Case& c : cases) {
        auto v = WorldToViewportPoint(camera, c.world);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v->y, c.viewport.y, 1e-4f);
        auto p = WorldToScreenPoint(camera, c.world);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.viewport.x * 540.0f, 1e-2f);
        EXPECT_NEAR(p->y, c.viewport.y * 960.0f, 1e-2f);
    }
    // Screen up is world +Z; behind the camera there is no point.
    EXPECT_GT(WorldToViewportPoint(camera, {0, 0, 1})->y, 0.5f);
    EXPECT_FALSE(WorldToViewportPoint(camera, {0, 10, -20}));

    // A resized screen moves the pixels with it.
    w.screen.Resize(1080, 1920);
    EXPECT_NEAR(WorldToScreenPoint(camera, {1, 0, 0})->x, right * 1080.0f, 2e-2f);
}

TEST(CameraView, AnOrthographicCameraLookingDownMapsItsHalfHeightToTheEdges) {
    GraphicsWorld w(500, 1000);
    Camera& camera = w.AddCamera({3, 20, 4});
    camera.transform().SetEulerAngles({90, 0, 0});
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    const Vec2 screen(500, 1000);
    struct Case {
        Vec3 world;
        Vec2 viewport;
    };
    const Case cases[] = {
        {{3, 0, 4}, {0.5f, 0.5f}},
        {{3, 0, 9}, {0.5f, 1.0f}},     // half height up the screen is +Z
        {{5.5f, 0, 4}, {1.0f, 0.5f}},  // half height times the aspect to the right is +X
        {{3, 7, -1}, {0.5f, 0.0f}},    // height does not matter
    };
    for (const Case& c : cases) {
        auto v = WorldToViewportPoint(camera, c.world, screen);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v->y, c.viewport.y, 1e-4f);
    }
}
