/*
 * Checks the two parsers that turn user text into typed data: command-line arguments into Options,
 * and script lines into timed actions. Each returns a variant holding either the result or an
 * error, so the tests first assert which alternative is present and only then read it. The error
 * cases also check that the message or line number points at the culprit.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/ScriptedInput.h"

using namespace app;

// Nearly every value is distinct, so a flag stored in the wrong field would fail. The size splits
// at the "x" into width 720 and height 1280.
TEST(CommandLine, AcceptsEveryFlag) {
    auto parsed = ParseCommandLine({"--save-dir", "/tmp/x",       "--headless", "--size",
                                    "720x1280",   "--seconds",    "2.5",        "--frames",
                                    "30",         "--dt",         "0.02",       "--seed",
                                    "9",          "--input",      "in.jsonl",   "--dump-state",
                                    "d.json",     "--screenshot", "s.png",      "--control"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& o = std::get<Options>(parsed);
    EXPECT_EQ(o.saveDir, "/tmp/x");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dt, 0.02);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.inputFile, "in.jsonl");
    EXPECT_EQ(o.dumpFile, "d.json");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_TRUE(o.control);
}

// The rows cover an unknown flag, a size without its second half, a zero width, a negative count,
// a word for a number, a zero time step, a fractional seed and a flag whose value is missing.
TEST(CommandLine, RefusesBadArgumentsWithAMessageNamingThem) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},          {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},   {{"--frames", "-3"}, "--frames"},
        {{"--frames", "ten"}, "--frames"}, {{"--dt", "0"}, "--dt"},
        {{"--seed", "1.5"}, "--seed"},     {{"--seconds"}, "--seconds"},
    };
    for (const auto& [args, named] : cases) {
        auto parsed = ParseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args.front();
        EXPECT_NE(std::get<CommandLineError>(parsed).message.find(named), std::string::npos)
            << std::get<CommandLineError>(parsed).message;
    }
}

// The up at t=1 is written before the down at t=0.5, so the expected order proves sorting by time.
// The blank line is skipped: five lines give four actions.
TEST(InputScript, ParsesActionsInTimeOrder) {
    std::istringstream in(
        "{\"t\":1,\"type\":\"up\",\"x\":5,\"y\":6}\n"
        "\n"
        "{\"t\":0.5,\"type\":\"down\",\"x\":540,\"y\":600}\n"
        "{\"t\":3,\"type\":\"key\",\"key\":\"Q\"}\n"
        "{\"t\":4,\"type\":\"click\",\"ui\":\"Canvas/Button\"}\n");
    auto result = ParseInputScript(in);
    ASSERT_TRUE(std::holds_alternative<std::vector<TimedAction>>(result));
    const auto& actions = std::get<std::vector<TimedAction>>(result);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].action.kind, InputAction::Kind::Down);
    EXPECT_EQ(actions[0].action.x, 540);
    EXPECT_EQ(actions[1].action.kind, InputAction::Kind::Up);
    EXPECT_EQ(actions[2].action.key, "Q");
    EXPECT_EQ(actions[3].action.ui, "Canvas/Button");
}

TEST(InputScript, NamesTheMalformedLine) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1}\nnot json\n", 2},
        {"{\"type\":\"down\",\"x\":1,\"y\":1}\n", 1},
        {"{\"t\":0,\"type\":\"down\",\"x\":1}\n", 1},
        {"\n\n{\"t\":0,\"type\":\"jump\"}\n", 3},
        {"{\"t\":0,\"type\":\"key\"}\n", 1},
        {"{\"t\":-1,\"type\":\"up\",\"x\":1,\"y\":1}\n", 1},
        {"[1,2]\n", 1},
    };
    for (const auto& [text, line] : cases) {
        std::istringstream in(text);
        auto result = ParseInputScript(in);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << text;
        EXPECT_EQ(std::get<ScriptError>(result).line, line) << text;
    }
}
