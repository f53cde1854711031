/*
 * Runs the gathering game frame by frame with a simulated finger and checks how the stick moves
 * the player. The fixture bakes the ground's navmesh before launching, then presses, drags and
 * lifts at a fixed press point while the tests read the player's transform, the animator's "Move"
 * value and the saved record. Frames are a sixtieth of a second, so expected distances are speed
 * times frames over 60. The speed test builds a world per case, because its record has to be saved
 * before launch.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GatheringWorld.h"
#include "engine/nav/NavMeshAgent.h"

using gathering_test::GatheringWorld;

namespace {

constexpr float kPressX = 540.0f;
constexpr float kPressY = 700.0f;
constexpr float kSpeed = 4.0f;  // BaseConfig's PlayerMoveSpeed

class Movement : public ::testing::Test {
  protected:
    void Launch(const engine::Vec3& start = {0, 0, 0}) {
        // The start has to be set and the navmesh baked before the game launches, since the player
        // is placed on that surface.
        game.playerStart = start;
        game.world.scene->Module<engine::NavigationModule>().Bake(gathering_test::Ground());
        game.Launch();
    }
    // Holds the stick deflected by (dx, dy) pixels; returns after the first frame it is read.
    void Hold(float dx, float dy) {
        // The press gets a frame of its own, so the later move counts as a drag away from an
        // established press point.
        game.Down(kPressX, kPressY);
        game.Step();
        game.MoveTo(kPressX + dx, kPressY + dy);
        game.Step();
    }
    void Release() {
        game.Up(kPressX, kPressY);
        game.Step();
    }
    engine::Vec3 Position() { return game.ThePlayer().transform().position(); }
    float Move() { return game.PlayerAnimator().GetFloat("Move"); }

    GatheringWorld game;
};

}  // namespace

TEST_F(Movement, WalksAtOneSpeedWhateverTheDragBeyondTheDeadZone) {
    Launch();
    struct Case {
        float dx, dy;
        engine::Vec3 perSecond;
        float move;
    };
    // The first two rows pin the dead zone's edge: 24 pixels leave the player standing, 25 already
    // give full speed.
    const Case cases[] = {
        {24, 0, {0, 0, 0}, 0.0f},        {25, 0, {kSpeed, 0, 0}, 1.0f},
        {50, 0, {kSpeed, 0, 0}, 1.0f},   // twice as far is no faster
        {0, 400, {0, 0, kSpeed}, 1.0f},  // screen up is world +Z
        {-30, 0, {-kSpeed, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        Hold(c.dx, c.dy);
        // Sampled after Hold, whose last frame may already walk, so only the next 30 frames are
        // measured.
        const engine::Vec3 before = Position();
        game.Step(30);
        const engine::Vec3 walked = Position() - before;
        // Thirty frames are half a second: at speed 4 the player covers 2 units, within 0.02.
        EXPECT_NEAR(walked.x, c.perSecond.x * 0.5f, 0.02f);
        EXPECT_NEAR(walked.z, c.perSecond.z * 0.5f, 0.02f);
        EXPECT_EQ(Move(), c.move);
        Release();
    }
}

TEST(MoveSpeed, AnAxeRecordAddsItsPickSpeedAndNoRecordAddsNothing) {
    struct Case {
        bool axe;
        float pickSpeed;
        float speed;
    };
    // Without an axe the player walks 4 units in the 60 measured frames, with one 4 + 1.5 = 5.5.
    for (const Case c : {Case{false, 0, kSpeed}, Case{true, 1.5f, kSpeed + 1.5f}}) {
        SCOPED_TRACE(c.axe ? "axe record" : "no axe record");
        GatheringWorld fresh;
        Corvel::PlayerData record;
        if (c.axe) {
            record.AxeItemData = std::make_shared<Corvel::ItemData>();
            record.AxeItemData->PickSpeed = c.pickSpeed;
        }
        fresh.SaveRecord(record);
        fresh.world.scene->Module<engine::NavigationModule>().Bake(gathering_test::Ground());
        fresh.Launch();
        fresh.Down(kPressX, kPressY);
        fresh.Step();
        fresh.MoveTo(kPressX, kPressY + 100);
        fresh.Step();
        const float z = fresh.ThePlayer().transform().position().z;
        fresh.Step(60);
        EXPECT_NEAR(fresh.ThePlayer().transform().position().z - z, c.speed, 0.02f);
    }
}

TEST_F(Movement, FacesTheStickAtOnceAndKeepsFacingWhenReleased) {
    Launch();
    // Only one frame has read the stick by the time the facing is checked, so a gradual turn would
    // fail here.
    Hold(-100, 0);
    const engine::Vec3 forward = game.ThePlayer().transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    Release();
    game.Step(5);
    EXPECT_NEAR(game.ThePlayer().transform().forward().x, -1.0f, 1e-4f);
}

TEST_F(Movement, WithInputDisabledTheDeflectedStickMovesAndTurnsNothingAndLeavesMove) {
    Launch();
    Hold(0, 100);
    ASSERT_EQ(Move(), 1.0f);
    game.Game().InputDisable = true;
    // The stick first pointed up, so a turn to the right would show up in the facing if input were
    // still obeyed.
    game.MoveTo(kPressX + 100, kPressY);  // now pointing right
    game.Step();
    const engine::Vec3 at = Position();
    const engine::Vec3 facing = game.ThePlayer().transform().forward();
    game.Step(20);
    EXPECT_NEAR(glm::distance(Position(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(game.ThePlayer().transform().forward(), facing), 0.0f, 1e-5f);
    EXPECT_EQ(Move(), 1.0f) << "the walk parameter keeps its last value";
    EXPECT_TRUE(game.Joystick().touched) << "the joystick keeps tracking the finger";

    Release();
    game.Step();
    EXPECT_EQ(Move(), 0.0f) << "an idle stick sets it to 0 even with input disabled";
}

TEST_F(Movement, ThePositionIsRecordedOnlyOnFramesWithMovement) {
    // Starting away from the origin matters: a position recorded while standing would differ from
    // the record's zero default.
    Launch({3, 0, 3});
    game.Step(5);
    EXPECT_EQ(game.Record().PlayerPosition, engine::Vec3(0.0f)) << "standing still records nothing";
    Hold(100, 0);
    EXPECT_EQ(game.Record().PlayerPosition, Position());
    game.Step(10);
    EXPECT_EQ(game.Record().PlayerPosition, Position());
    const engine::Vec3 stopped = Position();
    Release();
    // Moved by something else, with the stick idle.
    game.ThePlayer().gameObject().GetComponent<engine::NavMeshAgent>()->Warp({-5, 0, -5});
    game.Step(5);
    // Confirms the warp took effect, otherwise an unchanged record would prove nothing.
    ASSERT_NEAR(Position().x, -5.0f, 0.01f);
    EXPECT_EQ(game.Record().PlayerPosition, stopped);
}

TEST_F(Movement, TheNavigationSurfaceKeepsThePlayerOnTheIsland) {
    Launch({18, 0, 0});
    Hold(100, 0);
    game.Step(120);  // 8 units of walking toward an edge 2 units away
    EXPECT_LE(Position().x, 20.0f);
    // The lower bound shows the player did walk to the edge at x = 20 and was not simply stuck
    // near its start at 18.
    EXPECT_GT(Position().x, 19.0f);
    auto* agent = game.ThePlayer().gameObject().GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
}
