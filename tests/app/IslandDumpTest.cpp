/*
 * Checks the state dump the game gives for its default content a few frames after the start. The
 * first test reads the dump written to a file at exit and looks at helpers, trolleys and enemies.
 * The second asks for the dump over the control commands, gathers its texts by path, and compares
 * them with the building data in the same dump and with how clicks on those paths are answered.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"

using namespace testing_support;

TEST(IslandDump, ListsTheWaitingHelpersTheTrolleysAndNoEnemiesAtTheStart) {
    const auto dir = FreshDir("island-dump");
    const auto result = RunGame("--headless --frames 5 --save-dir " + dir.string() +
                                " --dump-state " + (dir / "dump.json").string());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const nlohmann::json dump = ReadJson(dir / "dump.json");

    ASSERT_TRUE(dump["Helpers"].is_array());
    ASSERT_GE(dump["Helpers"].size(), 2u) << "every helper house has a helper waiting";
    // A set drops repeats, so two helpers sharing an ID leave it smaller than the list.
    std::set<int> ids;
    for (const auto& helper : dump["Helpers"]) {
        EXPECT_EQ(helper["HelperState"], "WaitInvate") << helper;
        EXPECT_EQ(helper["position"].size(), 3u);
        ids.insert(helper["ID"].get<int>());
    }
    EXPECT_EQ(ids.size(), dump["Helpers"].size()) << "IDs are unique";

    ASSERT_TRUE(dump["Trolleys"].is_array());
    ASSERT_GE(dump["Trolleys"].size(), 1u);
    EXPECT_EQ(dump["Trolleys"][0]["position"].size(), 3u);
    // Compared with an empty array, not just tested for emptiness, so a null here fails too.
    EXPECT_EQ(dump["Enemies"], nlohmann::json::array()) << "nothing has spawned yet";
}

TEST(IslandDump, PanelTextsAreNamedFromTheirBuildingAndHudTextsFromTheirCanvas) {
    const auto dir = FreshDir("island-ui-paths");
    const std::string mainPrice = "Lighthouse Main/Price Panel/Wood Row/Price";
    // Five commands give five answers: 1 is the dump, 2 the click on the full path, 3 the click on
    // the path without its building.
    const auto result = RunGame(
        "--headless --control --save-dir " + dir.string(),
        "{\"cmd\":\"step\",\"frames\":5}\n{\"cmd\":\"dump\"}\n{\"cmd\":\"click\",\"ui\":\"" +
            mainPrice +
            "\"}\n{\"cmd\":\"click\",\"ui\":\"Price Panel/Wood Row/Price\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    std::istringstream lines(result.out);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 5u) << result.out;
    const nlohmann::json& dump = answers[1];

    std::map<std::string, std::string> texts;
    // emplace leaves an existing key alone and returns false in second, so two texts sharing a
    // path are reported here and not silently merged.
    for (const auto& t : dump["texts"])
        EXPECT_TRUE(texts.emplace(t["path"], t["text"]).second) << "two texts at " << t["path"];
    EXPECT_TRUE(texts.contains("GameCanvas/Hud/Wood/Count")) << "a HUD path is its canvas's";
    // Each lighthouse's wood price sits under its own name and shows what that one asks.
    for (const std::string name : {"Lighthouse Main", "Lighthouse Second"}) {
        const std::string path = name + "/Price Panel/Wood Row/Price";
        ASSERT_TRUE(texts.contains(path)) << path;
        for (const auto& building : dump["Buildings"]) {
            if (building["name"] != name) continue;
            for (const auto& price : building["Price"]) {
                if (price["ResourceType"] != "Wood") continue;
                // The panel shows what is still owed, not the full price: a ResourceCount of 30
                // with a Current of 10 must read "20".
                const int left = price["ResourceCount"].get<int>() - price["Current"].get<int>();
                EXPECT_EQ(texts[path], std::to_string(left)) << path;
            }
        }
    }
    // Both keys exist by now, since the ASSERT in the loop would have ended the test. Different
    // prices show that the two paths lead to two separate panels.
    EXPECT_NE(texts[mainPrice], texts["Lighthouse Second/Price Panel/Wood Row/Price"]);

    // A click finds the panel by its building's path (and says it cannot press a panel in the
    // world); the path every panel once shared names none.
    EXPECT_EQ(answers[2]["ok"], false);
    // The error text is what tells the two refusals apart: this path was found but cannot be
    // pressed, the next one matched nothing.
    EXPECT_NE(answers[2]["error"].get<std::string>().find("not on a screen canvas"),
              std::string::npos)
        << answers[2];
    EXPECT_NE(answers[3]["error"].get<std::string>().find("no shown UI object"), std::string::npos)
        << answers[3];
}
