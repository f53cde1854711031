/*
 * Runs the game headless on a fresh copy of the shipped content and judges it from outside, by
 * exit code, state dump and printed answers. Two tests show the demonstration scene and press the
 * same counter button, one through a timed input file and one through control commands. The last
 * test keeps the game scene but spoils one configuration value and expects the start to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GameBinary.h"

using namespace testing_support;

namespace {

// The shipped content without the game scene, so the binary shows the demonstration scene.
std::filesystem::path DemoContent(const std::string& name) {
    const auto dir = FreshDir(name);
    std::filesystem::copy(LK_SOURCE_DIR "/content", dir / "content",
                          std::filesystem::copy_options::recursive);
    // A missing file makes remove return false without throwing, so this line does not prove that
    // the scene was there.
    std::filesystem::remove(dir / "content" / "Scenes" / "Main.json");
    return dir;
}

// The first text at the path wins. The marker for no match keeps an absent text apart from an
// empty one in a failure message.
std::string TextAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& t : dump["texts"])
        if (t["path"] == path) return t["text"];
    return "<missing>";
}

}  // namespace

TEST(DemoScene, ScriptedPressesAndClicksReachTheGame) {
    const auto dir = DemoContent("demo-script");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir / "in.jsonl") << "{\"t\":0.1,\"type\":\"click\",\"ui\":\"Canvas/Counter\"}\n"
                                       "{\"t\":0.3,\"type\":\"click\",\"ui\":\"Canvas/Counter\"}\n"
                                       "{\"t\":0.5,\"type\":\"down\",\"x\":100,\"y\":200}\n"
                                       "{\"t\":0.6,\"type\":\"move\",\"x\":300,\"y\":400}\n";
    const auto result =
        RunGame("--headless --frames 60 --save-dir " + dir.string() + " --content " +
                (dir / "content").string() + " --input " + (dir / "in.jsonl").string() +
                " --dump-state " + (dir / "dump.json").string());
    ASSERT_EQ(result.exitCode, 0);
    const auto dump = ReadJson(dir / "dump.json");
    EXPECT_EQ(dump["frame"], 60);
    // The script has a down and a move but no up, so the pointer is still held at the dump, at the
    // move's 300,400 and not the down's 100,200.
    EXPECT_EQ(dump["pointer"]["held"], true);
    EXPECT_EQ(dump["pointer"]["position"], nlohmann::json::array({300.0, 400.0}));
    EXPECT_EQ(TextAt(dump, "Canvas/Counter/Label"), "Clicks: 2");
}

TEST(DemoScene, ControlAnswersUiWithTheButtonAndItsText) {
    const auto dir = DemoContent("demo-control");
    const auto result =
        RunGame("--headless --control --save-dir " + dir.string() + " --content " +
                    (dir / "content").string(),
                "{\"cmd\":\"step\",\"frames\":2}\n{\"cmd\":\"click\",\"ui\":\"Canvas/Counter\"}\n"
                "{\"cmd\":\"click\",\"ui\":\"Canvas/Nowhere\"}\n{\"cmd\":\"step\"}\n"
                "{\"cmd\":\"ui\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(result.exitCode, 0);
    std::istringstream lines(result.out);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    // One answer per command, in order: 0 step, 1 good click, 2 bad click, 3 step, 4 ui, 5 quit.
    // The indices below rely on this count.
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[1]["ok"], true);
    EXPECT_EQ(answers[2]["ok"], false) << "an unknown UI path is refused";
    const auto& ui = answers[4];
    // Stays false when no element has the path, so an absent button fails just as a disabled one
    // does.
    bool button = false;
    for (const auto& e : ui["elements"])
        if (e["path"] == "Canvas/Counter") button = e["interactable"] == true && e["rect"][2] > 0;
    EXPECT_TRUE(button);
    bool label = false;
    // The refused click must not count, hence 1 and not 2.
    for (const auto& t : ui["texts"])
        label = label || t["text"] == "Clicks: 1";
    EXPECT_TRUE(label);
}

TEST(GameContent, ABrokenRuleStopsStartUpWithCodeThreeNamingTheFile) {
    const auto dir = FreshDir("broken-rule");
    std::filesystem::copy(LK_SOURCE_DIR "/content", dir / "content",
                          std::filesystem::copy_options::recursive);
    const auto configPath = dir / "content" / "Config" / "GameConfig.json";
    // The ordered type keeps the keys in file order when written back. The input stream is a
    // temporary, closed before the same path is opened for writing below.
    nlohmann::ordered_json config = nlohmann::ordered_json::parse(std::ifstream(configPath));
    config["EnemiesInAttackEvent"] = 0;
    std::ofstream(configPath) << config.dump(2);
    const RunResult run = RunGame("--headless --frames 3 --save-dir " + dir.string() +
                                      " --content " + (dir / "content").string(),
                                  "", true);
    const std::string& out = run.out;
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(out.find("GameConfig.json"), std::string::npos) << out;
    EXPECT_NE(out.find("EnemiesInAttackEvent"), std::string::npos) << out;
}
