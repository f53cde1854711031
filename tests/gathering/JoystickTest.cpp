/*
 * Drives the on-screen joystick with queued pointer events and checks the direction it reports,
 * its visible parts and when it refuses to start. Most tests go through Drag, which presses in one
 * frame and moves in the next. A press begins at a point outside a button that the fixture adds to
 * the scene; presses on that button test how the interface blocks the stick. The direction is
 * worked out in pixels from the press point, passes a dead zone, and may then be converted to the
 * ground plane and turned by a yaw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GatheringWorld.h"
#include "engine/ui/RectTransform.h"
#include "gathering/joystick/JoystickUIScreen.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using gathering_test::GatheringWorld;

namespace {

// This point has to stay clear of the button below, or a press here would count as a press on the
// interface.
constexpr float kPressX = 540.0f;
constexpr float kPressY = 700.0f;

// A button-sized image in the lower-left corner of its own screen canvas.
engine::Json ButtonCanvas() {
    // With its anchors and pivot in the corner, the button spans 100 to 300 canvas units both
    // ways. Presses at (200, 200) are meant to hit it.
    return {{"name", "Buttons"},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", 30}}}},
            {"children",
             {{{"name", "Button"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchorMin", {0, 0}},
                  {"anchorMax", {0, 0}},
                  {"pivot", {0, 0}},
                  {"anchoredPosition", {100, 100}},
                  {"sizeDelta", {200, 200}}},
                 {{"type", "Image"}}}}}}}};
}

class Joystick : public ::testing::Test {
  protected:
    // The canvas must be added before Launch, which builds the scene. A test that needs its own
    // saved record cannot use this fixture, because the game is already running when its body
    // starts.
    void SetUp() override {
        game.extraSceneChildren.push_back(ButtonCanvas());
        game.Launch();
    }

    // Presses, then drags by (dx, dy) pixels in the next frame.
    void Drag(float dx, float dy) {
        // The finger stays down afterwards, so the caller has to queue an Up and step before
        // dragging again.
        game.Down(kPressX, kPressY);
        game.Step();
        game.MoveTo(kPressX + dx, kPressY + dy);
        game.Step();
    }

    engine::RectTransform& Base() { return *game.Joystick().backGround; }
    engine::RectTransform& Knob() { return *game.Joystick().handle; }

    GatheringWorld game;
};

}  // namespace

TEST_F(Joystick, TheScreenHandsItsJoystickToTheGame) {
    auto* screen =
        game.Object("World/Game/Gathering/JoystickCanvas").GetComponent<JoystickUIScreen>();
    ASSERT_TRUE(screen);
    // Compares the pointers: the game must use this very joystick and not another one with equal
    // settings.
    EXPECT_EQ(game.Game().Joystick.get(), screen->JoystickMono().get());
    EXPECT_TRUE(screen->IsOpen()) << "opened with the Game state";
    EXPECT_FALSE(game.Joystick().convertXYToXZ) << "the movement reads Joy.y as world Z";
    EXPECT_EQ(game.Joystick().cameraYAngle, 0.0f);
}

TEST_F(Joystick, OutsideTheDeadZoneTheDirectionIsAlwaysOfUnitLength) {
    struct Case {
        float dx, dy;
        engine::Vec3 joy;
    };
    // The part along each axis of a diagonal drag 25 pixels long, about 17.68. The case adds 0.01
    // to it, so rounding cannot drop the length back into the dead zone.
    const float d = 25.0f / std::sqrt(2.0f);
    // The limit itself counts as outside: 24.9 pixels give nothing and 25 give a full direction.
    // Beyond it the length no longer matters, so (300, 400), 500 pixels long, becomes (0.6, 0.8).
    const Case cases[] = {
        {24, 0, {0, 0, 0}},
        {0, -24.9f, {0, 0, 0}},
        {25, 0, {1, 0, 0}},
        {0, -25, {0, -1, 0}},
        {d + 0.01f, d + 0.01f, {0.70710677f, 0.70710677f, 0}},
        {300, 400, {0.6f, 0.8f, 0}},
        {-600, 0, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        Drag(c.dx, c.dy);
        ExpectNear(game.Joystick().Joy, c.joy, 1e-5f);
        // The knob sits 75 canvas units out along the direction, the base under the press.
        EXPECT_NEAR(Knob().anchoredPosition.x, 75.0f * c.joy.x, 1e-3f);
        // For the (300, 400) drag the knob stands at (45, 60), however far away the finger is.
        EXPECT_NEAR(Knob().anchoredPosition.y, 75.0f * c.joy.y, 1e-3f);
        ASSERT_TRUE(Base().gameObject().activeSelf());
        const auto rect = Base().screenRect();
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->center().x, kPressX, 0.01f);
        EXPECT_NEAR(rect->center().y, kPressY, 0.01f);
        // Releasing ends the case, so the next one starts from an idle joystick with a press point
        // of its own.
        game.Up(kPressX + c.dx, kPressY + c.dy);
        game.Step();
    }
}

TEST_F(Joystick, ThePressPointStaysWhereTheFingerWentDown) {
    Drag(200, 0);
    // Ten pixels right of the press is inside the dead zone. Had the origin followed the finger
    // out to 200, this move would read as a pull to the left.
    game.MoveTo(kPressX + 10, kPressY);
    game.Step();
    ExpectNear(game.Joystick().Joy, {0, 0, 0}, 1e-5f);
    game.MoveTo(kPressX - 40, kPressY);
    game.Step();
    ExpectNear(game.Joystick().Joy, {-1, 0, 0}, 1e-5f);
}

TEST_F(Joystick, ReleasingZeroesTheDirectionAndHidesTheBaseInTheSameFrame) {
    Drag(0, 100);
    ASSERT_TRUE(Base().gameObject().activeSelf());
    game.Up(kPressX, kPressY + 100);
    game.Step();
    ExpectNear(game.Joystick().Joy, {0, 0, 0}, 1e-5f);
    EXPECT_FALSE(game.Joystick().touched);
    EXPECT_FALSE(Base().gameObject().activeSelf());
}

TEST_F(Joystick, APressAndAReleaseInOneFrameLeaveItIdle) {
    game.Down(kPressX, kPressY);
    // Both events reach the same frame, so the joystick must not be left touched, although the
    // finger travelled well beyond the dead zone.
    game.Up(kPressX + 80, kPressY);
    game.Step();
    EXPECT_FALSE(game.Joystick().touched);
    EXPECT_FALSE(Base().gameObject().activeSelf());
    ExpectNear(game.Joystick().Joy, {0, 0, 0}, 1e-5f);
}

TEST_F(Joystick, APressOnTheUiStartsNothingUntilAPressOutsideIt) {
    game.Down(200, 200);  // on the button
    game.Step();
    // The finger slides off the button while it is still down. Where the press began decides, so
    // leaving the button must not start the joystick.
    game.MoveTo(400, 200);
    game.Step();
    EXPECT_FALSE(game.Joystick().touched);
    EXPECT_FALSE(Base().gameObject().activeSelf());
    ExpectNear(game.Joystick().Joy, {0, 0, 0}, 1e-5f);
    game.Up(400, 200);
    game.Step();

    Drag(0, 50);
    ExpectNear(game.Joystick().Joy, {0, 1, 0}, 1e-5f);

    // With the check off the button does not stop it.
    game.Up(kPressX, kPressY + 50);
    game.Step();
    // Turns off the test itself, so PointerOverUI answers false wherever the pointer is.
    game.Joystick().pointerOverUICheck = false;
    EXPECT_FALSE(game.Joystick().PointerOverUI());
    game.Down(200, 200);
    game.Step();
    EXPECT_TRUE(game.Joystick().touched);
}

TEST_F(Joystick, TheGroundConversionAndTheYawApplyInThatOrder) {
    struct Case {
        bool convert;
        float yaw;
        float dx, dy;
        engine::Vec3 joy;
    };
    // The order shows in the upward drag with yaw 90. Converting first gives (0, 0, 1), which the
    // yaw turns to (1, 0, 0). Turning first would leave (0, 1, 0) as it is and then convert it to
    // (0, 0, 1).
    const Case cases[] = {
        {true, 0, 0, 40, {0, 0, 1}},
        {true, 0, 40, 0, {1, 0, 0}},
        // A positive yaw turns +Z toward +X, so +X goes to -Z.
        {true, 90, 40, 0, {0, 0, -1}},
        {true, 90, 0, 40, {1, 0, 0}},
        // Without the conversion the screen direction lies in the XY plane, which a yaw turns
        // about Y like any vector.
        {false, 90, 0, 40, {0, 1, 0}},
        {false, 90, 40, 0, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.convert ? "XZ " : "XY ") << c.yaw << " deg, drag "
                                        << c.dx << ", " << c.dy);
        // Both settings are changed on the running joystick before the press, so one game serves
        // all the cases.
        game.Joystick().convertXYToXZ = c.convert;
        game.Joystick().cameraYAngle = c.yaw;
        Drag(c.dx, c.dy);
        ExpectNear(game.Joystick().Joy, c.joy, 1e-5f);
        game.Up(kPressX, kPressY);
        game.Step();
    }
}

// Builds its own game instead of using the fixture, since the record has to be stored before
// Launch.
TEST(JoystickSystem, SwitchesHapticsByTheRecordsVibrationSetting) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "vibration off" : "vibration on");
        GatheringWorld game;
        game.world.haptics().SetEnabled(disabled);  // the opposite of what the record asks
        Corvel::PlayerData record;
        record.VibrateDisable = disabled;
        game.SaveRecord(record);
        game.Launch();
        EXPECT_EQ(game.world.haptics().enabled(), !disabled);
    }
}

TEST_F(Joystick, APressRightAfterATapOnTheUiStartsItAtOnce) {
    // The tap and the press arrive before the same frame, as a driver's click followed by a
    // press does, or a quick second touch in a slow frame.
    game.Down(200, 200);
    game.Up(200, 200);
    game.Down(kPressX, kPressY);
    game.Step();
    EXPECT_FALSE(game.Joystick().touched) << "the tap on the button has its frame";
    game.Step();
    EXPECT_TRUE(game.Joystick().touched) << "the press has the next";
    game.MoveTo(kPressX, kPressY + 50);
    game.Step();
    ExpectNear(game.Joystick().Joy, {0, 1, 0}, 1e-5f);
}
