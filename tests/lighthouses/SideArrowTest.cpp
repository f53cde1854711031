/*
 * Checks the screen arrow that points at a target outside the camera's view. ArrowWorld loads a
 * scene with camera, centre, target and canvas, and steps it once so that the arrow is already
 * placed when a test reads it. Tests then move or destroy the target, or switch the arrow off,
 * step again and read visibility, position and direction. Expected positions come from
 * BorderAlong, which works out the border crossing independently of the component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "data/world/SideArrowScreen.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/CameraView.h"
#include "engine/ui/RectTransform.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;
// 1920 x 0.05 / 2 = 48, used on all four sides.
constexpr float kInset = 48.0f;  // 5 % of the larger side, halved

// A camera, the player at the origin, a target and the arrow on a screen overlay canvas of
// 1080 x 1920.
struct ArrowWorld {
    // The camera comes from the caller because it decides the case under test. The default target
    // lies on the centre, for tests that move it before each check.
    explicit ArrowWorld(Json camera, engine::Vec3 targetAt = {0, 0, 0}) : world() {
        Registry();
        Json arrow = {{"type", "SideArrowScreen"},
                      {"arrow", Path("Canvas/Defense Arrow/Arrow")},
                      {"center", Path("Center")},
                      {"target", Path("Target")},
                      {"cam", Path("Camera")},
                      {"arrowImageAngle", 0},
                      {"active", false}};
        // Both anchors sit at (0, 0), so the element is placed from one corner of the canvas and
        // not relative to its middle.
        Json element = Node("Defense Arrow",
                            {{{"type", "RectTransform"},
                              {"anchorMin", {0, 0}},
                              {"anchorMax", {0, 0}},
                              {"sizeDelta", {150, 150}}},
                             arrow},
                            {Node("Arrow", {{{"type", "RectTransform"}}})});
        // Authored hidden: scale zero and active false. A shown arrow must therefore have been
        // switched on by the component itself.
        element["scale"] = {0, 0, 0};
        Json canvas = Node("Canvas",
                           {{{"type", "Canvas"},
                             {"renderMode", "ScreenOverlay"},
                             {"referenceResolution", {1080, 1920}}}},
                           {element});
        root = &world.Load(Node("Scene", Json::array(),
                                {std::move(camera), Node("Center"),
                                 Node("Target", Json::array(), Json::array(),
                                      {targetAt.x, targetAt.y, targetAt.z}),
                                 canvas})
                               .dump());
        screen = root->FindByPath("Canvas/Defense Arrow")->GetComponent<SideArrowScreen>();
        world.Step();
    }

    // Steps once after the move, because the arrow is updated while the world steps; reading it
    // without a step would give the state for the old target.
    void MoveTarget(engine::Vec3 at) {
        root->FindByPath("Target")->transform().SetPosition(at);
        world.Step();
    }
    // Needs both the flag and full scale, so a half-done switch does not count as shown. The
    // reverse is weaker: false may mean that just one of them is off.
    bool Shown() const {
        return screen->active && screen->transform().localScale() == engine::Vec3(1.0f);
    }
    // Takes the middle of the rectangle, so the result does not depend on the pivot.
    engine::Vec2 Position() const {
        const auto rect = screen->gameObject().GetComponent<engine::RectTransform>()->screenRect();
        return rect->min + rect->size * 0.5f;
    }
    // Where the arrow image points on the screen.
    engine::Vec2 Pointing() const {
        // The image's own up axis is the pointing direction because arrowImageAngle is 0 in this
        // scene. Another angle would need to be taken into account here.
        const engine::Vec3 up =
            engine::Rotate(screen->arrow->transform().rotation(), engine::Vec3(0, 1, 0));
        return glm::normalize(engine::Vec2(up.x, up.y));
    }
    engine::Camera& Camera() const {
        return *root->FindByPath("Camera")->GetComponent<engine::Camera>();
    }

    // Holds the loaded scene that root and screen point into, so those pointers are good only as
    // long as this member lives.
    testing_support::TestWorld world;
    engine::GameObject* root = nullptr;
    SideArrowScreen* screen = nullptr;
};

// Angles are in degrees. The orthographic size of 10 is half the view's height; half the width
// follows from the screen shape, 10 x 1080 / 1920 = 5.625.
Json CameraNode(engine::Vec3 at, engine::Vec3 euler, bool orthographic = false) {
    Json node = Node("Camera",
                     {{{"type", "Camera"},
                       {"fieldOfView", 60},
                       {"orthographic", orthographic},
                       {"orthographicSize", 10}}},
                     Json::array(), {at.x, at.y, at.z});
    node["rotation"] = {euler.x, euler.y, euler.z};
    return node;
}

// The game's view: behind and above the player, looking down and north.
Json GameCamera() {
    return CameraNode({0, 16, -20}, {53, 0, 0});
}

// Looking straight down, screen up turned `yaw` degrees from north.
Json TopDownCamera(float yaw) {
    return CameraNode({0, 50, 0}, {90, yaw, 0});
}

// Where a ray from the screen centre along `d` leaves the rectangle inset by kInset.
engine::Vec2 BorderAlong(engine::Vec2 d) {
    const engine::Vec2 half(kWidth * 0.5f - kInset, kHeight * 0.5f - kInset);
    // An axis along which the ray does not move is never crossed, so it gets infinity and the
    // other axis decides. The direction must not be zero, or infinity times zero gives no usable
    // point.
    const float tx = d.x != 0.0f ? half.x / std::abs(d.x) : INFINITY;
    const float ty = d.y != 0.0f ? half.y / std::abs(d.y) : INFINITY;
    // The nearer border wins. Straight up gives 960 - 48 = 912, so (540, 1872). For (0.707, 0.707)
    // the side comes first at 492 / 0.707 = 696, which gives about (1032, 1452).
    return engine::Vec2(kWidth, kHeight) * 0.5f + d * std::min(tx, ty);
}

}  // namespace

TEST(SideArrow, ATargetStraightAheadOffScreenPutsTheArrowAtTheTopMiddle) {
    // The target is in front of the camera but only about 3 degrees below the horizon (16 down
    // over 320), while the camera looks 53 degrees down, so it falls above the top edge. With x =
    // 0 there is no sideways part.
    ArrowWorld a(GameCamera(), {0, 0, 300});
    ASSERT_TRUE(a.Shown());
    EXPECT_NEAR(a.Position().x, 540.0f, 0.01f);
    EXPECT_NEAR(a.Position().y, 1872.0f, 0.01f);
    EXPECT_NEAR(a.Pointing().x, 0.0f, 1e-4f);
    EXPECT_NEAR(a.Pointing().y, 1.0f, 1e-4f);
}

// The arrow sits where the ray from the centre towards the target's image crosses the inset
// border, and points along it, for every side and corner region and a turned camera.
TEST(SideArrow, TheArrowSitsOnTheInsetBorderTowardsTheTarget) {
    struct Case {
        float yaw;
        engine::Vec3 target;
    };
    // The yaw cases catch an arrow computed from world axes: at yaw 90 screen up is east, so a
    // target to the north belongs on the left side.
    const Case cases[] = {{0, {200, 0, 0}},   {0, {-200, 0, 0}},  {0, {0, 0, -200}},
                          {0, {150, 0, 150}}, {0, {-60, 0, 200}}, {0, {200, 0, -40}},
                          {90, {0, 0, 200}},  {35, {120, 0, 80}}, {-120, {-30, 0, -200}}};
    for (const Case& c : cases) {
        ArrowWorld a(TopDownCamera(c.yaw), c.target);
        SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " target " + std::to_string(c.target.x) +
                     "," + std::to_string(c.target.z));
        ASSERT_TRUE(a.Shown());
        // The camera hangs right above the origin, so the centre's image is the middle of the
        // screen, the point from which BorderAlong starts its ray.
        const auto centre = engine::WorldToScreenPoint(a.Camera(), engine::Vec3(0.0f));
        const auto seen = engine::WorldToScreenPoint(a.Camera(), c.target);
        ASSERT_TRUE(centre && seen);
        const engine::Vec2 d = glm::normalize(*seen - *centre);
        const engine::Vec2 expected = BorderAlong(d);
        EXPECT_NEAR(a.Position().x, expected.x, 0.05f);
        EXPECT_NEAR(a.Position().y, expected.y, 0.05f);
        // Both vectors have length 1, so a dot product of 1 means the same direction; an arrow
        // pointing backwards would give -1.
        EXPECT_NEAR(glm::dot(a.Pointing(), d), 1.0f, 1e-4f);
    }
}

TEST(SideArrow, ShowsOnlyOutsideTheMarginOfTheView) {
    // Orthographic and looking straight down: the view spans x in [-5.625, 5.625] and z in
    // [-10, 10], so 5 % of it is 0.5625 across and 1 up.
    struct Case {
        engine::Vec3 target;
        bool shown;
    };
    // The limits are 10 - 1 = 9 along z and 5.625 - 0.5625 = 5.0625 along x, and the values sit
    // just either side of them. Being past one limit is enough, as (-5.2, 0, 3) shows.
    const Case cases[] = {{{0, 0, 0}, false},    {{0, 0, 8.9f}, false}, {{0, 0, 9.1f}, true},
                          {{0, 0, -9.1f}, true}, {{4.9f, 0, 0}, false}, {{5.2f, 0, 0}, true},
                          {{-5.2f, 0, 3}, true}, {{0, 0, 40}, true}};
    // One world serves all cases, so the arrow must also switch between shown and hidden in both
    // directions as the target moves.
    ArrowWorld a(CameraNode({0, 50, 0}, {90, 0, 0}, true));
    for (const Case& c : cases) {
        a.MoveTarget(c.target);
        EXPECT_EQ(a.Shown(), c.shown) << c.target.x << "," << c.target.z;
    }
}

TEST(SideArrow, ATargetBehindTheCameraCountsAsOutOfView) {
    ArrowWorld a(CameraNode({0, 0, 0}, {0, 0, 0}), {0, 0, 10});
    EXPECT_FALSE(a.Shown());
    // Projecting a point behind the camera divides by a negative depth, which puts it at a
    // normal-looking screen position. A test on screen bounds alone would hide the arrow here.
    a.MoveTarget({0, 0, -10});
    EXPECT_TRUE(a.Shown()) << "mirrored into the middle of the view, but not seen";
}

TEST(SideArrow, HidesWhenTheTargetIsDestroyedOrTheArrowIsSwitchedOff) {
    ArrowWorld a(GameCamera(), {0, 0, 300});
    ASSERT_TRUE(a.Shown());
    a.screen->work = false;
    a.world.Step();
    EXPECT_FALSE(a.Shown());
    // Switching back on must show the arrow again, so the later hiding is due to the lost target
    // and not to this switch.
    a.screen->work = true;
    a.world.Step();
    ASSERT_TRUE(a.Shown());
    a.world.scene->Destroy(*a.root->FindByPath("Target"));
    a.world.Step(2);
    EXPECT_FALSE(a.Shown());
    // Checked on its own because Shown() is already false when just the active flag is off, which
    // would leave the arrow visible.
    EXPECT_EQ(a.screen->transform().localScale(), engine::Vec3(0.0f));
}
