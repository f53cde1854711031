/*
 * Runs the game through RunGame and checks what a caller can see: the exit code, the files left
 * behind and the answers to control commands. Tests that need files prepare them in a folder from
 * FreshDir before the run. Code 2 stands for a refused command line or input and code 4 for a save
 * store that cannot be used.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

#include "support/GameBinary.h"

using namespace testing_support;

TEST(Binary, ExitCodesForBadCommandLineAndInput) {
    EXPECT_EQ(RunGame("--bogus").exitCode, 2);
    EXPECT_EQ(RunGame("--help").exitCode, 0);
    const auto dir = FreshDir("badinput");
    // The first line is valid, so the refusal has to come from the second. The temporary stream
    // closes at the end of the statement, so the file is complete before the game starts.
    std::ofstream(dir / "in.jsonl") << "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1}\n{oops\n";
    EXPECT_EQ(RunGame("--headless --frames 1 --save-dir " + dir.string() + " --input " +
                      (dir / "in.jsonl").string())
                  .exitCode,
              2);
    // A replay would replace the save it runs with: never the player's own by default.
    std::ofstream(dir / "rec.jsonl")
        << R"({"type":"recording","version":1,"seed":1,"size":[10,10],"content":"","record":null})"
        << "\n";
    EXPECT_EQ(RunGame("--headless --frames 1 --input " + (dir / "rec.jsonl").string()).exitCode, 2);
}

TEST(Binary, UnusableSaveStoreStopsWithCodeFourAndLeavesTheFile) {
    const auto dir = FreshDir("badstore");
    const std::string garbage = "this is not a database, and it must survive";
    std::ofstream(dir / "prefs.sqlite3") << garbage;
    EXPECT_EQ(RunGame("--headless --frames 1 --save-dir " + dir.string()).exitCode, 4);
    std::ifstream in(dir / "prefs.sqlite3");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), garbage);
}

// Answers are matched to commands by position. Three frames, four refusals, a press, a release and
// a step of the default single frame lead to frame 4 in answers 7 and 8; quit is the tenth answer.
TEST(Binary, ControlStepsRefusesMalformedCommandsAndRepeatsWithASeed) {
    const auto dir = FreshDir("control");
    const std::string commands =
        "{\"cmd\":\"step\",\"frames\":3}\n"
        "{\"cmd\":\"step\",\"frames\":\"many\"}\n"
        "not json\n"
        "\n"
        "{\"cmd\":\"down\",\"x\":10}\n"
        "{\"cmd\":\"down\",\"x\":10,\"y\":20}\n"
        "{\"cmd\":\"up\"}\n"
        "{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"dump\"}\n"
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"step\"}\n";
    // An empty content folder: the protocol itself is under test, not the game.
    const auto content = FreshDir("control-content");
    // Both runs use the same save folder, so the second starts from whatever the first left there
    // and must still print identical output.
    auto run = [&] {
        return RunGame("--headless --control --seed 5 --save-dir " + dir.string() + " --content " +
                           content.string(),
                       commands);
    };
    const RunResult first = run();
    ASSERT_EQ(first.exitCode, 0);
    std::istringstream lines(first.out);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 10u) << "every line but those after quit is answered";
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["frame"], 3);
    for (int refused : {1, 2, 3, 4}) {  // a bad count, not JSON, an empty line, no y
        EXPECT_EQ(answers[refused]["ok"], false) << refused;
        EXPECT_TRUE(answers[refused]["error"].is_string()) << refused;
    }
    EXPECT_EQ(answers[6]["ok"], true) << "a bare up releases where the pointer is";
    EXPECT_EQ(answers[7]["frame"], 4) << "a refused step changed nothing";
    EXPECT_EQ(answers[8]["frame"], 4);
    EXPECT_EQ(answers[8]["pointer"]["held"], false);
    // The release gave no coordinates, so the pointer stays where the accepted press put it.
    EXPECT_EQ(answers[8]["pointer"]["position"], nlohmann::json::array({10.0, 20.0}));
    EXPECT_EQ(run().out, first.out);
}
