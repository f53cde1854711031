// The game saves when the system ends it or sends it away: a signal quits as a player quits, and
// going to the background saves at once, so even a kill right after keeps the walk.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "support/ControlledGame.h"
#include "support/GameBinary.h"

using namespace testing_support;
using nlohmann::json;
using testing_support::ControlledGame;

namespace {

constexpr int kKilledBySignal = -1;

bool SameSpot(const json& a, const json& b) {
    return std::abs(a[0].get<float>() - b[0].get<float>()) < 1e-3f &&
           std::abs(a[2].get<float>() - b[2].get<float>()) < 1e-3f;
}

// Where the player stands as the next launch finds it in the store.
json SavedPosition(const std::filesystem::path& dir) {
    const RunResult next = RunGame("--headless --frames 1 --save-dir " + dir.string() +
                                   " --dump-state " + (dir / "next.json").string());
    EXPECT_EQ(next.exitCode, 0);
    return ReadJson(dir / "next.json")["PlayerData"]["PlayerPosition"];
}

// Walks the player up the screen for a moment and lets go; the position it reached, checked to
// be away from where it started.
json Walk(ControlledGame& game) {
    const json start = game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(start.value("ok", false)) << game.ErrorLog();
    const json before = game.Send({{"cmd", "dump"}})["Player"]["position"];
    for (const json& command :
         {json{{"cmd", "down"}, {"x", 540}, {"y", 700}}, json{{"cmd", "step"}},
          json{{"cmd", "move"}, {"x", 540}, {"y", 900}}, json{{"cmd", "step"}, {"frames", 40}},
          json{{"cmd", "up"}, {"x", 540}, {"y", 900}}, json{{"cmd", "step"}}})
        EXPECT_TRUE(game.Send(command).value("ok", false)) << command;
    const json after = game.Send({{"cmd", "dump"}})["Player"]["position"];
    EXPECT_GT(after[2].get<float>(), before[2].get<float>() + 1.0f) << "the player walked";
    return after;
}

struct Mode {
    const char* name;
    bool windowed;
};

std::vector<std::string> Arguments(const Mode& mode, const std::filesystem::path& dir) {
    std::vector<std::string> args = {"--control", "--size", "270x480", "--save-dir", dir.string()};
    if (!mode.windowed) args.insert(args.begin(), "--headless");
    return args;
}

// A window needs the offscreen video driver; without one the game exits 1 at once.
bool NoWindow(ControlledGame& game) {
    return !game.Send({{"cmd", "step"}}).value("ok", false) && game.Finish() == 1;
}

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.name;
}

struct SignalCase {
    int signal;
    Mode mode;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << sigabbrev_np(c.signal) << " " << c.mode.name;
}

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, QuitsAsAPlayerQuitsAndKeepsTheWalk) {
    const SignalCase c = GetParam();
    if (c.mode.windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = FreshDir(std::string("signal-") + std::to_string(c.signal) + c.mode.name);
    ControlledGame game(LK_GAME_BINARY, Arguments(c.mode, dir), dir / "stderr.txt");
    if (c.mode.windowed && NoWindow(game)) GTEST_SKIP() << "no offscreen window here";
    const json walked = Walk(game);
    EXPECT_EQ(game.Signal(c.signal), 0) << game.ErrorLog();
    EXPECT_TRUE(SameSpot(SavedPosition(dir), walked)) << walked;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         ::testing::Values(SignalCase{SIGTERM, {"Headless", false}},
                                           SignalCase{SIGINT, {"Headless", false}},
                                           SignalCase{SIGHUP, {"Headless", false}},
                                           SignalCase{SIGTERM, {"Window", true}}),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(info.param.signal)) +
                                    info.param.mode.name;
                         });

class Background : public ::testing::TestWithParam<Mode> {};

TEST_P(Background, SavesAtOnceSoAKillRightAfterKeepsTheWalk) {
    const Mode mode = GetParam();
    if (mode.windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = FreshDir(std::string("background-") + mode.name);
    ControlledGame game(LK_GAME_BINARY, Arguments(mode, dir), dir / "stderr.txt");
    if (mode.windowed && NoWindow(game)) GTEST_SKIP() << "no offscreen window here";
    const json walked = Walk(game);
    EXPECT_TRUE(game.Send({{"cmd", "background"}}).value("ok", false));
    // The system gives no warning before it ends a game in the background.
    EXPECT_EQ(game.Signal(SIGKILL), kKilledBySignal);
    EXPECT_TRUE(SameSpot(SavedPosition(dir), walked)) << walked;
}

INSTANTIATE_TEST_SUITE_P(Modes, Background,
                         ::testing::Values(Mode{"Headless", false}, Mode{"Window", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without --control the game runs on its own; a signal still ends it the player's way: the exit
// dump is written and the record saved as it stood.
TEST(QuitSignal, EndsAFreeRunningHeadlessGameAsAPlayerQuits) {
    const auto dir = FreshDir("signal-free");
    std::ofstream(dir / "walk.jsonl") << R"({"t":0,"type":"down","x":540,"y":700})"
                                         "\n"
                                         R"({"t":0.1,"type":"move","x":540,"y":900})"
                                         "\n";
    ControlledGame game(
        LK_GAME_BINARY,
        {"--headless", "--frames", "100000000", "--save-dir", dir.string(), "--input",
         (dir / "walk.jsonl").string(), "--dump-state", (dir / "exit.json").string()},
        dir / "stderr.txt");
    // The first launch reports itself to the outbox in its first frame; then let it play a while.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "analytics-outbox.jsonl"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(game.Signal(SIGTERM), 0) << game.ErrorLog();
    const json exit = ReadJson(dir / "exit.json");
    ASSERT_TRUE(exit.is_object()) << "the exit dump was written";
    const json recorded = exit["PlayerData"]["PlayerPosition"];
    EXPECT_TRUE(SameSpot(SavedPosition(dir), recorded)) << recorded;
}

}  // namespace
