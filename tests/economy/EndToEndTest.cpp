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

using nlohmann::json;
using testing_support::ControlledGame;

namespace {

const std::string kMarketButton = "MarketCanvas/MarketButton";
const std::string kMarketWindow = "MarketCanvas/MarketWindow";
const std::string kSellAll = kMarketWindow + "/SellAllRow/SellAllButton";
const std::string kAxe = "UpgradeCanvas/Screen/Panel/AxeUpgrade";

// Plays the real game through --control as a player would: drags the joystick toward a goal
// while watching the player's position, lifts the finger beside a spot to mine it.
class Player {
  public:
    explicit Player(ControlledGame& game) : game_(game) {}

    json Do(const json& command) {
        json answer = game_.Send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json Step(int frames = 1) { return Do({{"cmd", "step"}, {"frames", frames}}); }
    json Dump() { return Do({{"cmd", "dump"}}); }
    json Click(const std::string& ui) {
        Do({{"cmd", "click"}, {"ui", ui}});
        Step(2);
        return Dump();
    }

    static float X(const json& d) { return d["Player"]["position"][0]; }
    static float Z(const json& d) { return d["Player"]["position"][2]; }
    static int Held(const json& d, const char* kind) { return d["PlayerData"][kind]["Value"]; }
    static int Money(const json& d) { return Held(d, "Money"); }
    static bool Shows(const json& d, const std::string& screen) {
        for (const auto& s : d["screens"])
            if (s == screen) return true;
        return false;
    }
    static std::string Text(const json& d, const std::string& path) {
        for (const auto& t : d["texts"])
            if (t["path"] == path) return t["text"];
        return "";
    }

    // Walks until within `stop` of the point; the dump on arrival. Like a player, it steers at the
    // goal and, when a tree or a rock stops it, sidesteps for a moment before aiming again.
    json WalkTo(float x, float z, float stop) {
        json d = Dump();
        int stalled = 0, sidestep = 0;
        float side = 1.0f;
        for (int frames = 0; frames < 60 * 60; frames += 4) {
            const float dx = x - X(d), dz = z - Z(d);
            const float length = std::hypot(dx, dz);
            if (length < stop) break;
            if (!held_) {
                Do({{"cmd", "down"}, {"x", kPadX}, {"y", kPadY}});
                Step();
                held_ = true;
            }
            float aimX = dx / length, aimZ = dz / length;
            if (sidestep > 0) {  // across the way, a little forward
                --sidestep;
                const float acrossX = -aimZ * side, acrossZ = aimX * side;
                aimX = acrossX + 0.3f * aimX, aimZ = acrossZ + 0.3f * aimZ;
            }
            Do({{"cmd", "move"}, {"x", kPadX + aimX * 160}, {"y", kPadY + aimZ * 160}});
            Step(4);
            const float beforeX = X(d), beforeZ = Z(d);
            d = Dump();
            // A full step is about 0.4; one that moves a tenth of that is held by something.
            const bool blocked = std::hypot(X(d) - beforeX, Z(d) - beforeZ) < 0.04f;
            stalled = blocked && sidestep == 0 ? stalled + 1 : 0;
            if (stalled >= 3) {
                sidestep = 6;
                side = -side;  // the other way round if the last sidestep did not clear it
                stalled = 0;
            }
        }
        EXPECT_LT(std::hypot(x - X(d), z - Z(d)), stop) << "did not reach " << x << ", " << z;
        Lift();
        return Dump();
    }
    void Lift() {
        if (held_) Do({{"cmd", "up"}, {"x", kPadX}, {"y", kPadY}});
        held_ = false;
        Step();
    }

    // The nearest full spot of that resource not mined yet.
    json NearestSpot(const json& d, const std::string& resource) {
        json best;
        float bestDistance = 1e9f;
        for (const auto& spot : d["ResourceSpots"]) {
            if (spot["resource"] != resource || used_.contains(spot["name"])) continue;
            if (spot["SpotValue"] != spot["SpotMaxValue"]) continue;
            const float distance =
                std::hypot(float(spot["position"][0]) - X(d), float(spot["position"][2]) - Z(d));
            if (distance < bestDistance) bestDistance = distance, best = spot;
        }
        return best;
    }

    // Mines the nearest full spot of the resource empty; the game times of its strikes, to within
    // `framesPerLook` frames, in the first unbroken run of swings. A swing strikes every spot it
    // reaches and stops when any of them runs out, so beside a neighbour that runs out first the
    // player lets go once more to finish the spot, as a player would.
    std::vector<float> Mine(const std::string& resource, int framesPerLook = 6) {
        const json spot = NearestSpot(Dump(), resource);
        if (spot.is_null()) {
            ADD_FAILURE() << "no full " << resource << " spot left";
            return {};
        }
        const std::string name = spot["name"];
        used_.insert(name);
        const json d = Dump();
        const float sx = spot["position"][0], sz = spot["position"][2];
        const float dx = X(d) - sx, dz = Z(d) - sz, length = std::hypot(dx, dz);
        WalkTo(sx + dx / length * 1.3f, sz + dz / length * 1.3f, 0.3f);  // lifting here starts
        std::vector<float> strikes;
        int left = spot["SpotValue"];
        bool broken = false;
        for (int frame = 0, sinceLift = 0; frame < 60 * 20;
             frame += framesPerLook, sinceLift += framesPerLook) {
            const json now = Step(framesPerLook);
            const json state = Dump();
            for (const auto& s : state["ResourceSpots"])
                if (s["name"] == name && s["SpotValue"] < left) {
                    left = s["SpotValue"];
                    if (!broken) strikes.push_back(now["time"]);
                }
            const auto& animator = state["Player"]["animator"];
            if (sinceLift <= 30 || animator["Mining Wood"] || animator["Mining Stone"]) continue;
            if (left == 0 || broken) break;
            broken = true;
            sinceLift = 0;
            Do({{"cmd", "down"}, {"x", kPadX}, {"y", kPadY}});
            Step();
            held_ = true;
            Lift();
        }
        Step(40);  // the last pieces land in the bag
        EXPECT_EQ(left, 0) << name << " was not mined out";
        return strikes;
    }

  private:
    // Where the finger goes down to drag the joystick, in screen pixels.
    static constexpr float kPadX = 540.0f;
    static constexpr float kPadY = 700.0f;

    ControlledGame& game_;
    bool held_ = false;
    std::set<std::string> used_;
};

float MeanInterval(const std::vector<float>& times) {
    if (times.size() < 2) return 0.0f;
    return (times.back() - times.front()) / static_cast<float>(times.size() - 1);
}

TEST(EconomyEndToEnd, GatherSellAndBuyAFasterAxe) {
    const std::filesystem::path content = LK_SOURCE_DIR "/content";
    if (!std::filesystem::exists(content / "Scenes" / "Main.json"))
        GTEST_SKIP() << "content/Scenes/Main.json (the game scene) is not there yet";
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
    for (int i = 0; i < 60 && !Player::Shows(d, "UpgradeUIScreen"); ++i) {
        player.Step(30);
        d = player.Dump();
    }
    ASSERT_TRUE(Player::Shows(d, "UpgradeUIScreen")) << "the shop zone never opened the screen";
    const int axePrice = std::stoi(Player::Text(d, kAxe + "/Price/PriceText"));
    EXPECT_EQ(Player::Text(d, kAxe + "/Level"), "LVL 1");

    // Leaving the zone closes the screen; earn the axe's price in wood.
    d = player.Click(kMarketButton);
    const int woodPrice =
        std::stoi(Player::Text(d, kMarketWindow + "/WoodRow/PricePerPiece/Price"));
    d = player.Click(kMarketButton);
    ASSERT_GT(woodPrice, 0);
    for (int i = 0; i < 6 && Player::Held(d, "Wood") * woodPrice < axePrice; ++i) {
        player.Mine("Wood");
        d = player.Dump();
    }
    EXPECT_FALSE(Player::Shows(d, "UpgradeUIScreen"));

    // Sell everything through the window's buttons.
    d = player.Click(kMarketButton);
    ASSERT_TRUE(d["Market"]["open"]);
    const int moneyBeforeSale = Player::Money(d);
    const int saleValue = std::stoi(Player::Text(d, kSellAll + "/Reward/Amount"));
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
    bool axeOffered = false;
    const json ui = player.Do({{"cmd", "ui"}});
    for (const auto& e : ui["elements"])
        if (e["path"] == kAxe) axeOffered = e["interactable"];
    EXPECT_TRUE(axeOffered);
    const int moneyBeforePurchase = Player::Money(d);
    d = player.Click(kAxe);
    EXPECT_EQ(Player::Money(d), moneyBeforePurchase - axePrice);
    EXPECT_EQ(d["PlayerData"]["AxeUpgradeLevel"], 1);
    EXPECT_EQ(Player::Text(d, kAxe + "/Level"), "LVL 2");
    const float axeSpeedAfter = d["Player"]["animator"]["Axe Speed"];
    EXPECT_GT(axeSpeedAfter, axeSpeedBefore);
    EXPECT_FLOAT_EQ(d["GameData"]["AxeSpeed"].get<float>(), axeSpeedAfter);

    // The next chop strikes faster, in proportion to the speed.
    const std::vector<float> chopAfter = player.Mine("Wood", 1);
    ASSERT_GE(chopBefore.size(), 3u);
    ASSERT_GE(chopAfter.size(), 3u);
    const float before = MeanInterval(chopBefore), after = MeanInterval(chopAfter);
    EXPECT_LT(after, before);
    EXPECT_NEAR(before / after, axeSpeedAfter / axeSpeedBefore, 0.03f);

    EXPECT_EQ(game.Finish(), 0) << game.ErrorLog();
    std::ifstream outbox(dir / "analytics-outbox.jsonl");
    bool reported = false;
    for (std::string line; std::getline(outbox, line);)
        reported = reported || json::parse(line).value("name", "") == "upgrade_axe_lvl2";
    EXPECT_TRUE(reported);
    std::filesystem::remove_all(dir);
}

}  // namespace
