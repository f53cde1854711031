/*
 * Tests the shell that runs the game in a window: holding game time while the window is paused,
 * reducing mouse and touch events to one pointer, and running a GameHost for a set number of
 * frames or under JSON commands, one per line. The first two are tables in which each step builds
 * on the ones before it. The windowed tests draw offscreen, skip when no window can be opened, and
 * judge the drawing by reading the PNG back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "app/WindowShell.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"

using namespace app;

namespace {

TEST(PauseHold, HoldsTheClockAndGivesBackWhatTheGameLastAskedFor) {
    struct Step {
        bool windowPaused;
        float gameSets;  // the game's own time scale this frame, before the hold (< 0: none)
        float expected;  // the scale the frame runs with
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The hold must tell a 0 set by the game from the 0 it wrote itself, though the two compare
    // equal. "Minimised and back" returns to 1 after two held frames, while "the game pauses while
    // held" must stay at 0 after the release.
    const Case cases[] = {
        {"minimised and back", {{false, -1, 1}, {true, -1, 0}, {true, -1, 0}, {false, -1, 1}}},
        {"the game was slowed", {{false, 0.5f, 0.5f}, {true, -1, 0}, {false, -1, 0.5f}}},
        {"the game had paused itself", {{false, 0, 0}, {true, -1, 0}, {false, -1, 0}}},
        {"the game resumes while held",
         {{false, 0, 0}, {true, -1, 0}, {true, 1, 0}, {false, -1, 1}}},
        {"the game pauses while held",
         {{false, 1, 1}, {true, -1, 0}, {true, 0, 0}, {false, -1, 0}}},
        {"the game slows in the last held frame",
         {{false, 1, 1}, {true, -1, 0}, {false, 0.25f, 0.25f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of a case share one hold and one clock, because the hold carries the game's
        // scale from frame to frame.
        PauseHold hold;
        engine::Time time;
        for (const Step& s : c.steps) {
            // A negative entry leaves the scale as the last Apply left it. A new Time starts at 1,
            // which the first case relies on.
            if (s.gameSets >= 0) time.timeScale = s.gameSets;
            // Apply follows the game's write, so the newest wish wins: in the last case the 0.25
            // set in the releasing frame replaces the earlier 1.
            hold.Apply(s.windowPaused, time);
            EXPECT_EQ(time.timeScale, s.expected);
            EXPECT_EQ(hold.holding(), s.windowPaused);
        }
    }
}

TEST(PrimaryPointer, FollowsTheLeftButtonOrTheFirstFingerOnly) {
    using engine::PointerEvent;
    using K = PointerEvent::Kind;
    using S = PointerEvent::Source;
    using A = InputAction::Kind;
    struct Case {
        // In the rows the third value is the mouse button (1 left, 3 right) and the fourth the
        // finger's id.
        PointerEvent event;
        // Empty when the event must be ignored.
        std::optional<A> action;
    };
    // The rows form one stream for a single pointer, so their order matters. Finger 7 takes hold
    // with its Down and shuts out finger 8 and the mouse until its own Up; then the left button
    // takes hold and shuts out finger 9.
    const Case cases[] = {
        {{K::Move, S::Mouse, 0, 0, {5, 5}}, A::Move},    // hovering moves the pointer
        {{K::Down, S::Mouse, 3, 0, {5, 5}}, {}},         // right button
        {{K::Down, S::Touch, 0, 7, {10, 20}}, A::Down},  // first finger
        {{K::Down, S::Touch, 0, 8, {90, 90}}, {}},       // a second finger
        {{K::Move, S::Touch, 0, 8, {91, 91}}, {}},
        {{K::Move, S::Mouse, 0, 0, {50, 50}}, {}},  // the mouse while a finger holds
        {{K::Move, S::Touch, 0, 7, {12, 22}}, A::Move},
        {{K::Up, S::Touch, 0, 8, {91, 91}}, {}},
        {{K::Up, S::Touch, 0, 7, {12, 22}}, A::Up},
        {{K::Down, S::Mouse, 1, 0, {30, 40}}, A::Down},
        {{K::Down, S::Touch, 0, 9, {1, 1}}, {}},  // a finger while the mouse holds
        {{K::Up, S::Mouse, 1, 0, {31, 41}}, A::Up},
    };
    PrimaryPointer pointer;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        auto action = pointer.Translate(c.event);
        ASSERT_EQ(action.has_value(), c.action.has_value());
        if (!action) continue;
        EXPECT_EQ(action->kind, *c.action);
        EXPECT_EQ(action->x, c.event.position.x);
        EXPECT_EQ(action->y, c.event.position.y);
    }
}

// A host over an empty content folder, with a red box in front of a camera added by hand
// (the host's own scene has no drawing of its own yet).
class Windowed : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("lk-shell-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "content");
        HostSettings settings;
        settings.saveDir = dir_ / "save";
        settings.contentDir = dir_ / "content";
        settings.width = 90;
        settings.height = 160;
        host_ = std::make_unique<GameHost>(settings);
        engine::Scene& scene = host_->scene();
        auto& graphics = scene.AddModule<engine::GraphicsModule>();
        scene.AddModule<engine::CameraBrain>();
        engine::Material red;
        red.name = "Red";
        red.color = {1, 0, 0, 1};
        // Unlit, so the red in the picture does not depend on lights, and this setup adds none.
        red.lit = false;
        graphics.materials().Set(red);
        engine::GameObject& box = scene.CreateObject("Box");
        box.AddComponent<engine::MeshRenderer>().SetMaterial("Red");
        // Scaled to 2 and seen from 5 units away, the box covers the centre pixel that Middle
        // reads.
        box.transform().SetLocalScale(engine::Vec3(2));
        engine::GameObject& eye = scene.CreateObject("Camera");
        eye.transform().SetPosition({0, 0, -5});
        eye.AddComponent<engine::Camera>();
        options_.width = 90;
        options_.height = 160;
        // Steps of 0.01 s end the frames at 0.01, 0.02 and 0.03, the times the script below is set
        // against.
        options_.dt = 0.01;
    }
    void TearDown() override {
        // The host is released before its save and content folders are deleted.
        host_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The PNG's size and the RGB of its middle pixel.
    static std::optional<std::array<int, 5>> Middle(const std::filesystem::path& file) {
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds. n receives the file's
        // own channel count, so it must not be used for the offset below.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!pixels) return std::nullopt;
        // For 90 x 160 the middle is pixel 80 * 90 + 45 = 7245, which starts at byte 21735.
        const unsigned char* p = pixels + ((h / 2) * w + w / 2) * 3;
        std::array<int, 5> out{w, h, p[0], p[1], p[2]};
        stbi_image_free(pixels);
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<GameHost> host_;
    Options options_;
};

}  // namespace

TEST_F(Windowed, RunsTheFramesPlaysTheScriptOnTimeAndLeavesAScreenshot) {
    options_.frames = 3;
    options_.screenshotFile = (dir_ / "last.png").string();
    InputAction down;
    down.kind = InputAction::Kind::Down;
    down.x = 10;
    down.y = 20;
    InputAction late = down;
    late.kind = InputAction::Kind::Move;
    late.x = 70;
    const std::vector<TimedAction> script = {{0.025, down}, {0.035, late}};
    // The callback gives the host away for the run, so it can supply it only once. The host comes
    // back in the result and must be stored in host_ again before the scene is read.
    WindowedRun run = RunWindowed([this] { return std::move(host_); }, options_, script);
    host_ = std::move(run.host);
    const int code = run.code;
    if (code == 1) GTEST_SKIP() << "no offscreen window here";
    ASSERT_EQ(code, kExitOk);

    EXPECT_EQ(host_->scene().time().frameCount, 3);
    EXPECT_NEAR(host_->scene().time().time, 0.03f, 1e-6f);
    // Down reached the third frame (t = 0.03); the move at 0.035 never came.
    const auto& input = host_->scene().Module<engine::Input>();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), engine::Vec2(10, 20));

    const auto middle = Middle(*options_.screenshotFile);
    ASSERT_TRUE(middle);
    EXPECT_EQ((*middle)[0], 90);
    EXPECT_EQ((*middle)[1], 160);
    EXPECT_GT((*middle)[2], 200);  // the red box fills the middle
    EXPECT_LT((*middle)[3] + (*middle)[4], 40);
}

TEST_F(Windowed, NoFramesAskedMeansNoneRun) {
    // Zero is a limit like any other: the run still ends with kExitOk, but the clock never
    // advances.
    options_.frames = 0;
    WindowedRun run = RunWindowed([this] { return std::move(host_); }, options_, {});
    host_ = std::move(run.host);
    if (run.code == 1) GTEST_SKIP() << "no offscreen window here";
    ASSERT_EQ(run.code, kExitOk);
    EXPECT_EQ(host_->scene().time().frameCount, 0);
}

TEST_F(Windowed, ControlStepsFrameByFrameAndTakesScreenshots) {
    const auto shot = dir_ / "control.png";
    // One command per line, answered in order: a valid step, two lines that must fail, a
    // screenshot, a step without a count, quit, and a step that must not be reached. The path is
    // spliced in because it is known only at run time.
    std::istringstream in(R"({"cmd":"step","frames":4}
not json
{"cmd":"step","frames":-1}
{"cmd":"screenshot","file":")" +
                          shot.string() + R"("}
{"cmd":"step"}
{"cmd":"quit"}
{"cmd":"step","frames":100}
)");
    std::ostringstream out;
    // The host is lent by reference here, not given away as with RunWindowed, so host_ stays valid
    // throughout.
    const int code = RunWindowedControl(*host_, in, out, options_);
    if (code == 1) GTEST_SKIP() << "no offscreen window here";
    ASSERT_EQ(code, kExitOk);
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    // Seven lines go in and six answers come out; the failed lines are answered too, so answers
    // match lines by position.
    ASSERT_EQ(answers.size(), 6u);  // nothing after quit
    EXPECT_EQ(answers[0]["frame"], 4);
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_FALSE(answers[2]["ok"]);
    EXPECT_TRUE(answers[3]["ok"]) << answers[3];
    // A step without a count runs one frame and the failed lines ran none: 4 + 1 = 5.
    EXPECT_EQ(answers[4]["frame"], 5);
    EXPECT_TRUE(answers[5]["ok"]);
    const auto middle = Middle(shot);
    ASSERT_TRUE(middle);
    EXPECT_GT((*middle)[2], 200);
}
