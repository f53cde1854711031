#include <gtest/gtest.h>

#include <set>
#include <string>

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
    EXPECT_EQ(dump["Enemies"], nlohmann::json::array()) << "nothing has spawned yet";
}
