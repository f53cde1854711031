/*
 * Drives the built game as a separate headless process and judges it by the JSON it dumps. One
 * test chops wood to the quest target, claims the reward, starts the next quest and then looks for
 * it in a second process on the same save directory. The other prepares its own content and
 * record, so that a trolley line can be built and ridden at once. A fatal assertion returns before
 * the cleanup, which leaves the directory and its logs behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ControlledGame.h"
#include "support/ControlledPlayer.h"
#include "support/GameBinary.h"
#include "support/StoredRecord.h"

using Player = testing_support::ControlledPlayer;
using nlohmann::json;
using testing_support::ControlledGame;
using testing_support::FreshDir;

namespace {

const std::string kPanel = "QuestCanvas/Screen/QuestPanel";

// The save directory is what ties two launches together: the same one continues the game. The seed
// is fixed so that runs start from the same random state.
std::vector<std::string> Arguments(const std::filesystem::path& saves,
                                   const std::string& content = LK_SOURCE_DIR "/content") {
    return {"--headless", "--control",    "--seed",    "1",
            "--save-dir", saves.string(), "--content", content};
}

bool Claimable(const json& d) {
    // Quest is null between two quests, and looking up a key in a null constant value throws, so
    // the type is checked first.
    return d["Quest"].is_object() && d["Quest"]["claimable"] == true;
}

bool Interactable(const json& ui, const std::string& path) {
    for (const auto& e : ui["elements"])
        if (e["path"] == path) return e["interactable"];
    // A path that is not listed counts as not interactable, so a misspelt path and a disabled
    // button look the same here.
    return false;
}

// Searches depth first and returns the first match as a pointer into the tree, so that the caller
// can edit the node in place. The pointer holds only while the tree around it is not rebuilt; null
// means no such name.
json* Named(json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (json& child : node["children"])
            if (json* found = Named(child, name)) return found;
    return nullptr;
}

}  // namespace

TEST(QuestEndToEnd, ChopToTheTargetClaimTheRewardAndFindTheNextQuestAfterARestart) {
    const auto dir = FreshDir("quest-e2e");
    // Declared outside the block so that the quest of the first process can be compared after that
    // process has ended.
    json quest;
    {
        ControlledGame game(LK_GAME_BINARY, Arguments(dir), dir / "stderr.txt");
        Player player(game);
        // The test checks the claim window and clicks it by itself, so the helper must not claim
        // while it mines.
        player.autoClaim = false;
        player.Step(2);
        json d = player.Dump();
        ASSERT_TRUE(d.value("ok", false)) << game.ErrorLog();
        ASSERT_TRUE(d["Quest"].is_object());
        EXPECT_EQ(d["Quest"]["Index"], 0);
        EXPECT_EQ(d["Quest"]["progress"], 0);
        const int target = d["Quest"]["target"];
        ASSERT_GT(target, 0);

        // The rounds are limited so that a quest that never fills fails at the assertion below
        // instead of hanging the test.
        for (int tree = 0; tree < 6 && !Claimable(d); ++tree) {
            player.Mine("Wood", 6, Claimable);
            d = player.Dump();
        }
        ASSERT_TRUE(Claimable(d)) << "chopped " << d["PlayerData"]["Wood"]["Value"];
        EXPECT_EQ(d["Quest"]["progress"], target);
        EXPECT_EQ(d["timeScale"], 0);
        const double pausedAt = d["time"];
        // Exact equality is meant: with a time scale of 0, thirty steps must not add anything to
        // the clock.
        EXPECT_EQ(player.Step(30)["time"], pausedAt) << "the game stands still";
        const json ui = player.Do({{"cmd", "ui"}});
        EXPECT_TRUE(Interactable(ui, testing_support::kClaimButton));
        EXPECT_TRUE(Interactable(ui, kPanel + "/ClaimButton"));

        // The reward is read from the panel before the claim, so the test holds whatever amount
        // the content sets.
        const int reward = std::stoi(Player::Text(d, kPanel + "/Reward/Amount"));
        const int money = Player::Money(d);
        d = player.Click(testing_support::kClaimButton);
        EXPECT_EQ(Player::Money(d), money + reward);
        EXPECT_EQ(d["timeScale"], 1);
        EXPECT_TRUE(d["Quest"].is_null()) << "the next quest comes after the coins";
        player.Step(120);
        d = player.Dump();
        ASSERT_TRUE(d["Quest"].is_object());
        EXPECT_EQ(d["Quest"]["Index"], 1);
        EXPECT_EQ(d["Quest"]["progress"], 0);

        player.Mine("Stone");
        d = player.Dump();
        quest = d["Quest"];
        // The progress must lie strictly between zero and the target. At zero, a resumed quest
        // would look like a fresh one; at the target, it would be waiting for its claim.
        ASSERT_GT(quest["progress"], 0);
        ASSERT_LT(quest["progress"], quest["target"]) << "one rock is not enough for the test";
        EXPECT_EQ(game.Finish(), 0);
    }
    ControlledGame again(LK_GAME_BINARY, Arguments(dir), dir / "stderr-2.txt");
    Player player(again);
    player.Step(2);
    EXPECT_EQ(player.Dump()["Quest"], quest) << "the same quest, as far as it had come";
    std::filesystem::remove_all(dir);
}

// A copy of the content in which the trolley line costs nothing, and a record that puts the
// player beside it, so that the test builds it and rides it at once.
TEST(TrolleyEndToEnd, BuildTheLineBoardItAndRideToTheFarEnd) {
    const auto dir = FreshDir("trolley-e2e");
    const auto content = dir / "content";
    // Works on a copy, as the level file is rewritten below and the source content must stay as it
    // is.
    std::filesystem::copy(LK_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    const auto levelFile = content / "Levels" / "Level 1.json";
    json level = json::parse(std::ifstream(levelFile));
    json* line = Named(level, "Trolley Line");
    ASSERT_TRUE(line);
    // Both loops go by reference, so the zeros land in `level` itself, which is written back
    // afterwards.
    for (json& step : (*line)["components"][0]["BuildingUpgradsHolder"]["BuildingUpgrads"])
        for (json& price : step["ResourceTypeForBuildingUpgrade"])
            price["ResourceCount"] = 0;
    const json& at = (*line)["position"];
    // Same x as the line, six units lower in z and at height zero.
    const engine::Vec3 beside{at[0].get<float>(), 0.0f, at[2].get<float>() - 6.0f};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(levelFile) << level.dump(1);
    testing_support::EditRecord(dir / "saves",
                                [&beside](Corvel::PlayerData& r) { r.PlayerPosition = beside; });

    ControlledGame game(LK_GAME_BINARY, Arguments(dir / "saves", content.string()),
                        dir / "stderr.txt");
    Player player(game);
    player.Step(2);
    json d = player.Dump();
    ASSERT_TRUE(d.value("ok", false)) << game.ErrorLog();
    const auto lineEntry = [](const json& dump) {
        for (const auto& b : dump["Buildings"])
            if (b["kind"] == "TrolleyBuilding") return b;
        // A null value stands for a dump without the line; the check on `site` relies on it.
        return json();
    };
    const json site = lineEntry(d);
    ASSERT_FALSE(site.is_null());
    d = player.WalkTo(site["position"][0], site["position"][2], 0.5f);
    // Standing at the site has to do the building. The level is polled for at most 20 * 15 = 300
    // steps.
    for (int i = 0; i < 20 && lineEntry(d)["Level"] == 0; ++i) {
        player.Step(15);
        d = player.Dump();
    }
    ASSERT_EQ(lineEntry(d)["Level"], 1) << "the line was not built";

    json trolley = d["Trolleys"][0];
    const float length = trolley["length"];
    ASSERT_EQ(trolley["Distance"], 0);
    d = player.WalkTo(trolley["position"][0], trolley["position"][2], 0.5f);
    // Short polls of three steps catch the ride soon after it begins, leaving enough of it to
    // sample.
    for (int i = 0; i < 40 && !d["Trolleys"][0]["riding"]; ++i) {
        player.Step(3);
        d = player.Dump();
    }
    ASSERT_TRUE(d["Trolleys"][0]["riding"]) << "the boarding zone did not start a ride";
    EXPECT_TRUE(d["GameData"]["InputDisable"]);

    std::vector<float> distances;
    // Each distance is taken before stepping on, and sampling ends when the player has control
    // again or after 80 rounds.
    for (int i = 0; i < 80 && d["GameData"]["InputDisable"]; ++i) {
        distances.push_back(d["Trolleys"][0]["Distance"]);
        player.Step(6);
        d = player.Dump();
    }
    trolley = d["Trolleys"][0];
    EXPECT_FALSE(trolley["riding"]);
    EXPECT_FALSE(d["GameData"]["InputDisable"]);
    EXPECT_GE(trolley["Distance"], length);
    // With few or no samples the loop below would pass without having compared much.
    ASSERT_GT(distances.size(), 10u);
    for (std::size_t i = 1; i < distances.size(); ++i)
        EXPECT_GE(distances[i], distances[i - 1]) << "smoothly forward, step " << i;
    // Only x and z are compared; the height is left out.
    for (int axis : {0, 2})
        EXPECT_NEAR(d["Player"]["position"][axis].get<float>(),
                    trolley["ExitPoint"][axis].get<float>(), 0.3f)
            << "off at the exit point, axis " << axis;
    std::filesystem::remove_all(dir);
}
