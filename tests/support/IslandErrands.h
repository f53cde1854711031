#pragma once

// The errands of a play on the real island, on top of the shared player: gather near a light,
// cross the island the way its paths go, bring a building what its step asks, sell the bag.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GamePlayer.h"

namespace testing_support {

class IslandErrands {
  public:
    using json = nlohmann::json;
    using Player = GamePlayer;

    static inline const std::string kMarketButton = "MarketCanvas/MarketButton";
    static inline const std::string kSellAll = "MarketCanvas/MarketWindow/SellAllRow/SellAllButton";
    static inline const std::string kUpgradePanel = "UpgradeCanvas/Screen/Panel/";

    explicit IslandErrands(GamePlayer& player) : p_(player) {}

    // Frames between looks while mining.
    int mineLook = 6;

    json Dump() { return p_.Dump(); }

    static json Named(const json& list, const std::string& name) {
        for (const auto& entry : list)
            if (entry.value("name", "") == name) return entry;
        return nullptr;
    }
    static int LevelOf(const json& d, const std::string& building) {
        const json b = Named(d["Buildings"], building);
        return b.is_null() ? -1 : b["Level"].get<int>();
    }
    static int Free(const json& d) {
        return d["GameData"]["InventoryMaxCapacity"].get<int>() -
               d["GameData"]["InventoryCurrentCapacity"].get<int>();
    }

    // A full spot of the resource inside a lit zone, where enemies give up the chase; else none.
    static json LitSpot(const json& d, const std::string& resource) {
        json best;
        float bestDistance = 1e9f;
        for (const auto& spot : d["ResourceSpots"]) {
            if (spot["resource"] != resource || spot["SpotValue"] != spot["SpotMaxValue"]) continue;
            const float x = spot["position"][0], z = spot["position"][2];
            bool lit = false;
            for (const auto& l : d["Lighthouses"])
                lit = lit || std::hypot(x - float(l["position"][0]), z - float(l["position"][2])) <
                                 l["radius"].get<float>() - 1.0f;
            const float far = std::hypot(x - Player::X(d), z - Player::Z(d));
            if (lit && far < bestDistance) bestDistance = far, best = spot;
        }
        return best;
    }

    // Walks to a point; the bay in the north-east cannot be crossed, so a walk from one shore
    // to the other goes round its western end, as the island's paths do.
    json Go(float x, float z, float stop) {
        const json d = Dump();
        const bool south = Player::Z(d) < 2.0f, goalSouth = z < 2.0f;
        if (south != goalSouth && std::max(Player::X(d), x) > 4.0f) {
            p_.WalkTo(-1.0f, south ? -8.0f : 16.0f, 1.5f);
            p_.WalkTo(-1.0f, south ? 16.0f : -8.0f, 1.5f);
        }
        return p_.WalkTo(x, z, stop);
    }

    // Mines spots of the resource until `enough` holds or the bag is full.
    void Gather(const std::string& resource, const std::function<bool(const json&)>& enough) {
        json d = Dump();
        for (int spot = 0; spot < 12 && !enough(d) && Free(d) > 0; ++spot) {
            if (p_.NearestSpot(d, resource).is_null()) p_.ForgetMinedSpots();
            if (p_.NearestSpot(d, resource).is_null()) {
                p_.Step(120);  // every spot is mined out; wait for one to grow back
                d = Dump();
                continue;
            }
            // Walk up to a lit spot first, so that it is the nearest one when mining starts.
            const json lit = LitSpot(d, resource);
            if (!lit.is_null()) {
                p_.ForgetMinedSpots();
                p_.WalkTo(lit["position"][0], lit["position"][2], 1.6f);
            }
            p_.Mine(resource, mineLook, [&](const json& s) { return enough(s) || Free(s) == 0; });
            d = Dump();
        }
    }

    // What a building still asks for, as wood, stone and money.
    static std::array<int, 3> Missing(const json& building) {
        std::array<int, 3> missing{0, 0, 0};
        for (const auto& price : building["Price"]) {
            const int left = price["ResourceCount"].get<int>() - price["Current"].get<int>();
            missing[Slot(price)] += std::max(left, 0);
        }
        return missing;
    }

    // What mending a damaged building asks for, as wood, stone and money.
    static std::array<int, 3> RepairMissing(const json& building) {
        std::array<int, 3> missing{0, 0, 0};
        for (const auto& price : building["Price"])
            missing[Slot(price)] += std::max(price["RepairResourceNeaded"].get<int>(), 0);
        return missing;
    }
    static bool Damaged(const json& building) {
        return building["Level"].get<int>() >= 1 && building["Health"] != building["HealthMax"];
    }

    // Gathers what the building's current level step asks for, brings it into its zone and
    // waits there until the level rises.
    void Build(const std::string& name, int level) {
        json d = Dump();
        const int before = LevelOf(d, name);
        if (before >= level) {
            p_.Step(30);  // done; the quest's reward is on its way
            return;
        }
        Bring(name, Missing(Named(d["Buildings"], name)),
              [&](const json& s) { return LevelOf(s, name) > before; });
    }

    // As Build, for the share of the price that mends a damaged building; waits until it stands
    // whole again.
    void Repair(const std::string& name) {
        const json building = Named(Dump()["Buildings"], name);
        if (building.is_null() || !Damaged(building)) return;
        Bring(name, RepairMissing(building),
              [&](const json& s) { return !Damaged(Named(s["Buildings"], name)); });
    }

    enum class Purchase { Bought, ShortOfCoins, NoScreen };
    // Walks into the main shop's zone and, once its screen is up, taps the upgrade if the coins
    // reach its price; `price`, when given, is set to the price shown.
    Purchase Upgrade(const std::string& button, int* price = nullptr) {
        json d = Dump();
        const json shop = Named(d["UpgradeShops"], "Shop Main");
        d = Go(shop["position"][0], shop["position"][2], 0.5f);
        for (int i = 0; i < 40 && !Player::Shows(d, "UpgradeUIScreen"); ++i) {
            p_.Step(15);
            d = Dump();
        }
        if (!Player::Shows(d, "UpgradeUIScreen")) return Purchase::NoScreen;
        const std::string shown = Player::Text(d, kUpgradePanel + button + "/Price/PriceText");
        const int cost = shown.empty() ? 0 : std::stoi(shown);
        if (price) *price = cost;
        if (cost > Player::Money(d)) return Purchase::ShortOfCoins;
        p_.Click(kUpgradePanel + button);
        return Purchase::Bought;
    }

    void SellAll() {
        json d = Dump();
        if (!d["Market"]["open"]) d = p_.Click(kMarketButton);
        if (d["Market"]["open"]) p_.Click(kSellAll);
        d = Dump();
        if (d["Market"]["open"]) p_.Click(kMarketButton);
    }

  private:
    // A price entry's place in wood, stone, money.
    static std::size_t Slot(const json& price) {
        const std::string kind = price["ResourceType"];
        return kind == "Wood" ? 0 : kind == "Stone" ? 1 : 2;
    }

    // Gathers what is missing (selling the bag when the coins fall short), walks into the
    // building's zone and stands there while the pieces fly in, until `done` or nothing moves.
    void Bring(const std::string& name, const std::array<int, 3>& missing,
               const std::function<bool(const json&)>& done) {
        json d = Dump();
        const int wood = Player::Held(d, "Wood"), stone = Player::Held(d, "Stone");
        if (wood < missing[0] && Free(d) > 0)
            Gather("Wood", [&](const json& s) {
                return Player::Held(s, "Wood") >= missing[0] ||
                       (missing[1] > stone && Free(s) <= missing[1] - stone);
            });
        d = Dump();
        if (Player::Held(d, "Stone") < missing[1] && Free(d) > 0)
            Gather("Stone", [&](const json& s) { return Player::Held(s, "Stone") >= missing[1]; });
        d = Dump();
        if (Player::Money(d) < missing[2] && (wood > 0 || stone > 0)) SellAll();
        const json site = Named(Dump()["Buildings"], name);
        Go(site["position"][0], site["position"][2], 0.5f);
        // Stand in the zone while it fills and the pieces fly in.
        json last;
        for (int quiet = 0, look = 0; quiet < 4 && look < 80; ++look) {
            p_.Step(30);
            d = Dump();
            if (done(d)) return;
            const json now = Named(d["Buildings"], name)["Price"];
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
    }

    GamePlayer& p_;
};

}  // namespace testing_support
