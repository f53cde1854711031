/*
 * Plays one economy loop in the real game binary: gather, open the upgrade shop, sell at the
 * market, buy an axe upgrade and chop again. The test drives the process through ControlledPlayer
 * and judges it by state dumps and on-screen texts, so prices are read from the running game, not
 * fixed here. Order matters: speeds, prices and money are noted before the step that changes them.
 * The analytics file is read once the process has finished.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "support/ContentCopy.h"
#include "support/ControlledGame.h"
#include "support/ControlledPlayer.h"

using Player = testing_support::ControlledPlayer;
using nlohmann::json;
using testing_support::ControlledGame;

namespace {

const std::string kMarketButton = "MarketCanvas/MarketButton";
const std::string kMarketWindow = "MarketCanvas/MarketWindow";
const std::string kSellAll = kMarketWindow + "/SellAllRow/SellAllButton";
const std::string kAxe = "UpgradeCanvas/Screen/Panel/AxeUpgrade";

// Averages the gaps between strikes: n times have n - 1 gaps, so 0, 1 and 3 give 3 / 2 = 1.5.
// Fewer than two times have no gap and give 0.
float MeanInterval(const std::vector<float>& times) {
    if (times.size() < 2) return 0.0f;
    return (times.back() - times.front()) / static_cast<float>(times.size() - 1);
}

TEST(EconomyEndToEnd, GatherSellAndBuyAFasterAxe) {
    const std::filesystem::path content = LK_SOURCE_DIR "/content";
    if (!std::filesystem::exists(content / "Scenes" / "Main.json"))
        GTEST_SKIP() << "content/Scenes/Main.json (the game scene) is not there yet";
    // The process id keeps parallel runs apart, and clearing the directory first removes any save
    // left under the same name, which would change the starting state.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lightkeep-economy-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A returning player's game: the market is open from the start, not from the tutorial's
    // sixth step.
    const auto played = testing_support::ContentWithout(dir, {"Systems/Tutorial"});
    ControlledGame game(LK_GAME_BINARY,
                        {"--headless", "--control", "--seed", "1", "--save-dir", dir.string(),
                         "--content", played.string()},
                        dir / "stderr.txt");
    Player player(game);
    player.Step(2);
    json d = player.Dump();
    ASSERT_TRUE(d.value("ok", false)) << game.ErrorLog();
    if (!d.contains("Player") || !d.contains("ResourceSpots"))
        GTEST_SKIP() << "the state dump has no Player / ResourceSpots yet "
                        "(app::AddGatheringSections is not called by DumpState)";
    if (!d.contains("UpgradeShops"))
        GTEST_SKIP() << "the state dump has no UpgradeShops yet "
                        "(app::AddEconomySections is not called by DumpState)";
    ASSERT_FALSE(d["UpgradeShops"].empty());
    const float axeSpeedBefore = d["Player"]["animator"]["Axe Speed"];

    // Fill the bag, half wood and half stone, and build the nearest upgrade shop with it.
    const int capacity = d["GameData"]["InventoryMaxCapacity"];
    // This chop is timed with the axe as it was at the start and serves as the baseline for the
    // comparison at the end.
    const std::vector<float> chopBefore = player.Mine("Wood", 1);
    for (int i = 0; i < 4 && Player::Held(player.Dump(), "Wood") < capacity / 2; ++i)
        player.Mine("Wood");
    for (int i = 0; i < 4 && d["GameData"]["InventoryCurrentCapacity"] < capacity; ++i) {
        player.Mine("Stone");
        d = player.Dump();
    }
    const json shop = d["UpgradeShops"][0];
    const float shopX = shop["position"][0], shopZ = shop["position"][2];
    d = player.WalkTo(shopX, shopZ, 0.5f);
    // The screen is polled every 30 steps, for at most 1800, so a zone that never opens it fails
    // the assertion below instead of hanging the test.
    for (int i = 0; i < 60 && !Player::Shows(d, "UpgradeUIScreen"); ++i) {
        player.Step(30);
        d = player.Dump();
    }
    ASSERT_TRUE(Player::Shows(d, "UpgradeUIScreen")) << "the shop zone never opened the screen";
    // The price is kept now because it is needed for the earning loop and again to check the
    // purchase.
    const int axePrice = std::stoi(Player::Text(d, kAxe + "/Price/PriceText"));
    EXPECT_EQ(Player::Text(d, kAxe + "/Level"), "LVL 1");

    // Leaving the zone closes the screen; earn the axe's price in wood.
    d = player.Click(kMarketButton);
    const int woodPrice =
        std::stoi(Player::Text(d, kMarketWindow + "/WoodRow/PricePerPiece/Price"));
    d = player.Click(kMarketButton);
    ASSERT_GT(woodPrice, 0);
    // Gathers until the wood alone covers the axe: at 3 a piece and a price of 10, 3 pieces make 9
    // and the loop goes on, 4 make 12 and it stops.
    for (int i = 0; i < 6 && Player::Held(d, "Wood") * woodPrice < axePrice; ++i) {
        player.Mine("Wood");
        d = player.Dump();
    }
    EXPECT_FALSE(Player::Shows(d, "UpgradeUIScreen"));

    // Sell everything through the window's buttons.
    d = player.Click(kMarketButton);
    ASSERT_TRUE(d["Market"]["open"]);
    const int moneyBeforeSale = Player::Money(d);
    // The promised reward is read before the click so that the money gained can be checked against
    // it.
    const int saleValue = std::stoi(Player::Text(d, kSellAll + "/Reward/Amount"));
    // This is a lower bound, since the sale also includes any stone still held.
    EXPECT_GE(saleValue, Player::Held(d, "Wood") * woodPrice);
    d = player.Click(kSellAll);
    EXPECT_EQ(Player::Money(d), moneyBeforeSale + saleValue);
    EXPECT_EQ(Player::Held(d, "Wood"), 0);
    EXPECT_EQ(Player::Held(d, "Stone"), 0);
    EXPECT_EQ(d["GameData"]["Stack"], 0);
    d = player.Click(kMarketButton);
    EXPECT_FALSE(d["Market"]["open"]);
    ASSERT_GE(Player::Money(d), axePrice);

    // Back in the zone, buy the axe.
    d = player.WalkTo(shopX, shopZ, 0.5f);
    for (int i = 0; i < 20 && !Player::Shows(d, "UpgradeUIScreen"); ++i) {
        player.Step(15);
        d = player.Dump();
    }
    ASSERT_TRUE(Player::Shows(d, "UpgradeUIScreen"));
    // Stays false when no element has the axe's path, so a missing button fails the same way as a
    // disabled one.
    bool axeOffered = false;
    const json ui = player.Do({{"cmd", "ui"}});
    for (const auto& e : ui["elements"])
        if (e["path"] == kAxe) axeOffered = e["interactable"];
    EXPECT_TRUE(axeOffered);
    const int moneyBeforePurchase = Player::Money(d);
    d = player.Click(kAxe);
    EXPECT_EQ(Player::Money(d), moneyBeforePurchase - axePrice);
    // The saved level counts from 0 and the label from 1, so one purchase gives 1 here and "LVL 2"
    // on screen.
    EXPECT_EQ(d["PlayerData"]["AxeUpgradeLevel"], 1);
    EXPECT_EQ(Player::Text(d, kAxe + "/Level"), "LVL 2");
    const float axeSpeedAfter = d["Player"]["animator"]["Axe Speed"];
    EXPECT_GT(axeSpeedAfter, axeSpeedBefore);
    EXPECT_FLOAT_EQ(d["GameData"]["AxeSpeed"].get<float>(), axeSpeedAfter);

    // The next chop strikes faster, in proportion to the speed.
    const std::vector<float> chopAfter = player.Mine("Wood", 1);
    // Three strikes give at least two gaps to average on each side.
    ASSERT_GE(chopBefore.size(), 3u);
    ASSERT_GE(chopAfter.size(), 3u);
    const float before = MeanInterval(chopBefore), after = MeanInterval(chopAfter);
    EXPECT_LT(after, before);
    // Interval and speed are inversely related: if the speed goes from 1 to 1.25, a gap of 1 s
    // should shrink to 0.8 s, and 1 / 0.8 is again 1.25.
    EXPECT_NEAR(before / after, axeSpeedAfter / axeSpeedBefore, 0.03f);

    // The game has to end before its outbox is read, so that the file is no longer being written.
    EXPECT_EQ(game.Finish(), 0) << game.ErrorLog();
    std::ifstream outbox(dir / "analytics-outbox.jsonl");
    bool reported = false;
    for (std::string line; std::getline(outbox, line);)
        reported = reported || json::parse(line).value("name", "") == "upgrade_axe_lvl2";
    EXPECT_TRUE(reported);
    std::filesystem::remove_all(dir);
}

}  // namespace
