#pragma once

// The scripted player of the soak: round after round it takes back a backpack left at a fall, or
// buys the upgrade the quest asks for, or mends a damaged building, or brings the cheapest
// building that still has a step to build what that step asks (gathering and selling on the way
// as the errands do), or, with nothing left to build, fills the bag and sells it.
// What it did is read from the dumps it sees.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GamePlayer.h"
#include "support/IslandErrands.h"

// Counts of what the play did, from the dumps.
struct SoakTally {
    long wood = 0;  // pieces gathered into the bag
    long stone = 0;
    long sold = 0;   // pieces sold at the market
    long coins = 0;  // what they paid
    long given = 0;  // pieces that left the bag outside the market: deliveries and repairs
    long givenCoins = 0;
    long visits = 0;    // rounds at a building that moved its price, level or health
    long levels = 0;    // level steps built
    long repairs = 0;   // damaged buildings mended
    long upgrades = 0;  // tools and backpack bought
    long deaths = 0;

    SoakTally Since(const SoakTally& earlier) const {
        SoakTally d = *this;
        d.wood -= earlier.wood, d.stone -= earlier.stone;
        d.sold -= earlier.sold, d.coins -= earlier.coins, d.given -= earlier.given;
        d.givenCoins -= earlier.givenCoins;
        d.visits -= earlier.visits, d.levels -= earlier.levels, d.repairs -= earlier.repairs;
        d.upgrades -= earlier.upgrades, d.deaths -= earlier.deaths;
        return d;
    }
    bool Worked() const { return wood + stone > 0 && sold + given > 0; }
    // The same counts: a play that went the same way.
    bool SamePlay(const SoakTally& other) const {
        return wood == other.wood && stone == other.stone && sold == other.sold &&
               coins == other.coins && given == other.given && givenCoins == other.givenCoins &&
               visits == other.visits && levels == other.levels && repairs == other.repairs &&
               deaths == other.deaths;
    }

    // Every dump the player reads: a bag that grew was gathered (unless a backpack left at a
    // fall was taken back), one that shrank with the market open was sold, one that shrank
    // elsewhere was given to a building, as were coins spent (the player buys nothing else), or
    // dropped by a fall, counted in deaths.
    void Watch(const nlohmann::json& d) {
        if (!d.contains("PlayerData")) return;
        const int wood = testing_support::GamePlayer::Held(d, "Wood");
        const int stone = testing_support::GamePlayer::Held(d, "Stone");
        const int money = testing_support::GamePlayer::Money(d);
        const bool fell = d["GameData"].value("PlayerIsDeath", false);
        const std::size_t packs = d.contains("Packs") ? d["Packs"].size() : 0;
        if (seen_) {
            const int out = std::max(lastWood_ - wood, 0) + std::max(lastStone_ - stone, 0);
            if (packs >= lastPacks_) {
                this->wood += std::max(wood - lastWood_, 0);
                this->stone += std::max(stone - lastStone_, 0);
            }
            if (d["Market"].value("open", false)) {
                sold += out;
                if (out > 0) coins += std::max(money - lastMoney_, 0);
            } else if (!fell) {
                given += out;
                givenCoins += std::max(lastMoney_ - money, 0);
            }
            if (fell && !fallen_) ++deaths;
        }
        seen_ = true;
        lastWood_ = wood, lastStone_ = stone, lastMoney_ = money, fallen_ = fell;
        lastPacks_ = packs;
    }

  private:
    bool seen_ = false;
    int lastWood_ = 0;
    int lastStone_ = 0;
    int lastMoney_ = 0;
    bool fallen_ = false;
    std::size_t lastPacks_ = 0;
};

class SoakPlay {
  public:
    using json = nlohmann::json;
    using Errands = testing_support::IslandErrands;

    SoakPlay(testing_support::GamePlayer& player, SoakTally& tally)
        : p_(player), errands_(player), tally_(tally) {
        p_.lenient = true;
        p_.autoTakeTools = true;
        // Every look is a state dump, which costs the player many frames' worth: a player that
        // looks every few frames for two hours would take far longer than the game.
        p_.longestLook = 16;
        errands_.mineLook = 12;
    }

    void Round() {
        const json d = p_.Dump();
        if (FetchPack(d) || TakeQuestUpgrade(d)) return;
        const json target = Next(d);
        if (target.is_null()) {
            FillAndSell();
            return;
        }
        const std::string name = target["name"];
        if (Errands::Damaged(target))
            errands_.Repair(name);
        else
            errands_.Build(name, target["Level"].get<int>() + 1);
        const json now = p_.Dump();
        Book(target, Errands::Named(now["Buildings"], name), now["time"]);
        // A full bag that no building took: sell it and start afresh.
        if (Errands::Free(now) == 0) errands_.SellAll();
    }

  private:
    using Player = testing_support::GamePlayer;
    static constexpr int kTries = 3;

    // A building that took nothing is left alone this long (game seconds): it may not be
    // open yet (a shop whose lighthouse is dark), or what it asks is not at hand.
    static constexpr float kRest = 300.0f;

    // A damaged building first, then the cheapest next step; none when all is built.
    json Next(const json& d) const {
        const float now = d["time"];
        json best;
        float cheapest = 1e9f;
        for (const auto& b : d["Buildings"]) {
            const auto resting = restUntil_.find(b["name"]);
            if (resting != restUntil_.end() && resting->second > now) continue;
            if (Errands::Damaged(b)) return b;
            if (b["AllBuildingPartCompleted"]) continue;
            const auto missing = Errands::Missing(b);
            // A coin is worth about a third of a piece at the market.
            const float cost = static_cast<float>(missing[0] + missing[1]) + missing[2] / 3.0f;
            if (cost < cheapest) cheapest = cost, best = b;
        }
        return best;
    }

    void Book(const json& before, const json& after, float now) {
        if (after.is_null()) return;
        const bool moved = after["Price"] != before["Price"] || after["Level"] != before["Level"] ||
                           after["Health"] != before["Health"];
        if (!moved) {
            restUntil_[before["name"]] = now + kRest;
            return;
        }
        ++tally_.visits;
        tally_.levels += after["Level"].get<int>() - before["Level"].get<int>();
        if (Errands::Damaged(before) && !Errands::Damaged(after)) ++tally_.repairs;
    }

    // A fall leaves the bag's content in a backpack where it happened, and the pieces it held
    // still take room in the bag until it is taken back: a player goes back for it. Packs
    // that three walks did not reach are left alone until their number changes.
    bool FetchPack(const json& d) {
        if (d["GameData"].value("PlayerIsDeath", false)) return false;
        const std::size_t packs = d["Packs"].size();
        if (packs != packsSeen_) triesLeft_ = kTries;
        packsSeen_ = packs;
        json nearest;
        float best = 1e9f;
        for (const auto& pack : d["Packs"]) {
            if (!pack.value("collectable", false)) continue;
            const float far = std::hypot(float(pack["position"][0]) - Player::X(d),
                                         float(pack["position"][2]) - Player::Z(d));
            if (far < best) best = far, nearest = pack;
        }
        if (nearest.is_null() || triesLeft_ == 0) return false;
        --triesLeft_;
        errands_.Go(nearest["position"][0], nearest["position"][2], 0.3f);
        p_.Step(60);  // it flies into the bag
        return true;
    }

    // The quests come in a fixed order, and one that asks for an upgrade holds back every later
    // one (the lighthouse attacks among them) until it is bought: once the coins reach the
    // price last seen on the shop's screen, the player goes and buys it.
    bool TakeQuestUpgrade(const json& d) {
        if (!d["Quest"].is_object()) return false;
        const int index = d["Quest"].value("Index", -1);
        const char* button = index == 5    ? "SwordUpgrade"
                             : index == 8  ? "InventoryUpgrade"
                             : index == 12 ? "AxeUpgrade"
                             : index == 13 ? "PickUpgrade"
                                           : nullptr;
        if (!button || Player::Money(d) < priceSeen_[button]) return false;
        int price = 0;
        const auto bought = errands_.Upgrade(button, &price);
        priceSeen_[button] = price;
        if (bought == Errands::Purchase::Bought) ++tally_.upgrades;
        // A screen that never came: try again after a while rather than every round.
        if (bought == Errands::Purchase::NoScreen) priceSeen_[button] = Player::Money(d) + 1;
        return true;
    }

    // Nothing to build: a bagful of one resource, then the other, to the market.
    void FillAndSell() {
        stoneNext_ = !stoneNext_;
        errands_.Gather(stoneNext_ ? "Stone" : "Wood", [](const json&) { return false; });
        errands_.SellAll();
    }

    testing_support::GamePlayer& p_;
    Errands errands_;
    SoakTally& tally_;
    std::map<std::string, float> restUntil_;
    std::map<std::string, int> priceSeen_;
    bool stoneNext_ = false;
    std::size_t packsSeen_ = 0;
    int triesLeft_ = kTries;
};
