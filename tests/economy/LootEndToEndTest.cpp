#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/ContentCopy.h"
#include "support/ControlledGame.h"
#include "support/ControlledPlayer.h"
#include "support/GameBinary.h"

using Player = testing_support::ControlledPlayer;
using nlohmann::json;
using testing_support::ControlledGame;
using testing_support::FreshDir;

namespace {

const std::string kClaim = "ItemCanvas/ItemWindow/ClaimButton";

// A returning player's game: no guided first play steering the walk.
std::vector<std::string> Arguments(const std::filesystem::path& dir) {
    const auto played = testing_support::ContentWithout(dir, {"Systems/Tutorial"});
    return {"--headless", "--control",  "--seed",    "1",
            "--save-dir", dir.string(), "--content", played.string()};
}

bool Dead(const json& d) {
    return d["GameData"]["PlayerIsDeath"];
}

// The first tool lying there ready to be taken, or null.
json ReadyTool(const json& d) {
    for (const auto& tool : d["DropItems"])
        if (tool["Available"]) return tool;
    return nullptr;
}

// The equipped record of the tool's kind, by the kind in its name.
json Equipped(const json& d, const std::string& type) {
    const char* record = type.rfind("Sword", 0) == 0 ? "SwordItemData"
                         : type.rfind("Axe", 0) == 0 ? "AxeItemData"
                                                     : "PickItemData";
    return d["PlayerData"][record];
}

bool Holds(const json& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry == name) return true;
    return false;
}

// Spawner 1, the nearest to the start, wakes enemies while the player waits south of it in
// the dark; the sword fights them off on its own.
TEST(LootEndToEnd, AToolWonInTheDarkIsClaimedInTheStillWindowAndKept) {
    const auto dir = FreshDir("loot-e2e");
    std::string type;
    json claimed;
    {
        ControlledGame game(LK_GAME_BINARY, Arguments(dir), dir / "stderr.txt");
        Player player(game);
        player.Step(120);
        json d = player.WalkTo(-14, -27, 1.0f, Dead);
        ASSERT_FALSE(Dead(d)) << game.ErrorLog();
        for (int i = 0; i < 80 && ReadyTool(d).is_null() && !Dead(d); ++i) {
            player.Step(30);
            d = player.Dump();
        }
        const json tool = ReadyTool(d);
        ASSERT_FALSE(tool.is_null()) << "no tool dropped in 40 s of fighting";
        type = tool["ItemType"];

        // Touching the tool opens the window and stops the walk there.
        d = player.WalkTo(tool["position"][0], tool["position"][2], 0.3f,
                          [](const json& now) { return bool(now["ItemWindow"]["open"]); });
        EXPECT_EQ(d["timeScale"], 0.0);
        EXPECT_TRUE(d["ItemWindow"]["open"]);
        const json ui = player.Do({{"cmd", "ui"}});
        bool claimShown = false;
        for (const auto& element : ui["elements"])
            if (element["path"] == kClaim) claimShown = element["interactable"];
        EXPECT_TRUE(claimShown) << ui.dump();
        const std::string bonus = Player::Text(d, "ItemCanvas/ItemWindow/Banner/Effect");
        EXPECT_NE(bonus.find('+'), std::string::npos) << bonus;
        // The game stands still behind the window.
        const double before = d["time"];
        const json enemiesBefore = d["Enemies"];
        player.Step(60);
        d = player.Dump();
        EXPECT_EQ(d["time"], before);
        EXPECT_EQ(d["Enemies"], enemiesBefore);

        d = player.Click(kClaim);
        EXPECT_EQ(d["timeScale"], 1.0);
        EXPECT_FALSE(d["ItemWindow"]["open"]);
        EXPECT_EQ(Equipped(d, type)["ItemType"], type);
        player.Step(60);  // the claim flight lands
        d = player.Dump();
        EXPECT_TRUE(Holds(d["PlayerData"]["ToolsDropped"], type)) << d["PlayerData"].dump();
        claimed = Equipped(d, type);
        EXPECT_EQ(game.Finish(), 0);
    }
    ControlledGame again(LK_GAME_BINARY, Arguments(dir), dir / "stderr-again.txt");
    Player player(again);
    player.Step(2);
    const json d = player.Dump();
    EXPECT_TRUE(Holds(d["PlayerData"]["ToolsDropped"], type));
    // Every start shows the tier-1 models again; the record keeps the tool's bonus.
    json kept = Equipped(d, type);
    for (const char* field : {"AxeSpeed", "PickSpeed", "DamageEffect"})
        EXPECT_EQ(kept[field], claimed[field]) << field;
    std::filesystem::remove_all(dir);
}

// A bag of wood carried to Spawner 10, far out in the dark, where its strong enemies win.
TEST(LootEndToEnd, AFallenPlayerComesBackAtALighthouseAndGetsThePackBack) {
    const auto dir = FreshDir("death-e2e");
    ControlledGame game(LK_GAME_BINARY, Arguments(dir), dir / "stderr.txt");
    Player player(game);
    player.Step(120);
    player.Mine("Wood");
    json d = player.Dump();
    const int wood = Player::Held(d, "Wood");
    const int stone = Player::Held(d, "Stone");
    const int money = Player::Money(d);
    ASSERT_GT(wood, 0);

    d = player.WalkTo(-3, 17, 1.0f, Dead);
    for (int i = 0; i < 120 && !Dead(d); ++i) {
        player.Step(30);
        d = player.Dump();
    }
    ASSERT_TRUE(Dead(d)) << "the player outlived a minute at Spawner 10";
    EXPECT_TRUE(d["GameData"]["InputDisable"]);
    EXPECT_TRUE(d["Player"]["animator"]["Death"]);
    ASSERT_EQ(d["Packs"].size(), 1u);
    EXPECT_EQ(d["Packs"][0]["Wood"], wood);
    EXPECT_EQ(d["Packs"][0]["Stone"], stone);
    EXPECT_EQ(d["Packs"][0]["Coin"], money);
    EXPECT_EQ(Player::Held(d, "Wood"), 0);
    const float diedX = Player::X(d), diedZ = Player::Z(d);

    player.Step(60 * 3 + 12);
    d = player.Dump();
    EXPECT_FALSE(Dead(d));
    EXPECT_FALSE(d["GameData"]["InputDisable"]);
    EXPECT_FALSE(d["Player"]["animator"]["Death"]);
    EXPECT_EQ(d["Player"]["Health"], d["Player"]["HealthMaximum"]);
    EXPECT_EQ(d["PlayerDeath"]["respawnLighthouse"], "Lighthouse Main");
    const json at = d["PlayerDeath"]["respawnPoint"];
    EXPECT_NEAR(Player::X(d), float(at[0]), 0.2f);
    EXPECT_NEAR(Player::Z(d), float(at[2]), 0.2f);
    EXPECT_GT(std::hypot(Player::X(d) - diedX, Player::Z(d) - diedZ), 40.0f);

    const json pack = d["Packs"][0];
    ASSERT_TRUE(pack["collectable"]);
    // Round the east side of the lighthouse, then straight to the pack.
    player.WalkTo(4, -51, 0.5f, Dead);
    player.WalkTo(4, -36, 0.5f, Dead);
    d = player.WalkTo(pack["position"][0], pack["position"][2], 0.5f, Dead);
    player.Step(90);
    d = player.Dump();
    EXPECT_EQ(Player::Held(d, "Wood"), wood);
    EXPECT_EQ(Player::Held(d, "Stone"), stone);
    EXPECT_EQ(Player::Money(d), money);
    EXPECT_EQ(game.Finish(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
