#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ControlledGame.h"
#include "support/ControlledPlayer.h"
#include "support/IslandErrands.h"

// A first play from a fresh save to the end of the guided steps, by a bot that does only what a
// player does: drags and lifts the joystick, taps what is shown, waits. It reads the state dump
// as a player reads the screen, to know where to walk and what is asked.

using Player = testing_support::ControlledPlayer;
using nlohmann::json;
using testing_support::ControlledGame;
using testing_support::IslandErrands;

namespace {

// Game time allowed for one step before the play counts it as stuck; the last one waits for the
// trolley quest among drawn ones, which may ask for a new lighthouse first. It is one draw among
// about nine, so the wait swings widely with any change to what the play meets on the way.
constexpr float kStepLimit = 2500.0f;

json Named(const json& list, const std::string& name) {
    return IslandErrands::Named(list, name);
}

int LevelOf(const json& d, const std::string& building) {
    return IslandErrands::LevelOf(d, building);
}

int Step(const json& d) {
    return d["Tutorial"]["step"];
}
float Time(const json& d) {
    return d["time"];
}

class Tutee {
  public:
    explicit Tutee(ControlledGame& game) : p_(game), errands_(p_) {
        p_.lenient = true;
        p_.autoTakeTools = true;  // a tool an enemy drops on the way is taken, as a player takes it
    }
    Player& player() { return p_; }

    json Dump() { return p_.Dump(); }
    json Go(float x, float z, float stop) { return errands_.Go(x, z, stop); }
    int Free(const json& d) { return IslandErrands::Free(d); }
    void Gather(const std::string& resource, const std::function<bool(const json&)>& enough) {
        errands_.Gather(resource, enough);
    }
    void Build(const std::string& name, int level) { errands_.Build(name, level); }
    void SellAll() { errands_.SellAll(); }

    // Walks into the main upgrade shop's zone and taps an upgrade once its screen is up.
    void Upgrade(const std::string& button, const char* level, int below = 1) {
        const json d = Dump();
        if (d["PlayerData"][level] >= below) {
            p_.Step(30);
            return;
        }
        if (errands_.Upgrade(button) == IslandErrands::Purchase::ShortOfCoins)
            Earn();  // a bagful of wood to the market
    }

    void Earn() {
        Gather("Wood", [](const json&) { return false; });
        SellAll();
    }

    // Back into the main lighthouse's light until healed.
    void Heal() {
        json d = Dump();
        const json home = Named(d["Lighthouses"], "Lighthouse Main");
        Go(home["position"][0], home["position"][2].get<float>() - 4.0f, 1.0f);
        for (int i = 0; i < 30 && d["Player"]["Health"] < d["Player"]["HealthMaximum"]; ++i) {
            p_.Step(60);
            d = Dump();
        }
    }

    // Goes after the nearest enemy (of the wave when `wave`) and stands to fight it.
    void Fight(bool wave) {
        json d = Dump();
        if (!wave &&
            d["Player"]["Health"].get<float>() < 0.6f * d["Player"]["HealthMaximum"].get<float>()) {
            Heal();
            return;
        }
        json foe;
        float best = 1e9f;
        for (const auto& e : d["Enemies"]) {
            if (e["wave"] != wave) continue;
            const float far = std::hypot(float(e["position"][0]) - Player::X(d),
                                         float(e["position"][2]) - Player::Z(d));
            if (far < best) best = far, foe = e;
        }
        if (foe.is_null()) {
            p_.Step(30);
            return;
        }
        if (best > 1.6f) p_.WalkTo(foe["position"][0], foe["position"][2], 1.4f);
        p_.Step(60);  // the sword swings by itself at an enemy in reach
    }

    // Walks up to a waiting helper and waits for it to take the invitation.
    void Invite(const std::string& name) {
        json helper = Named(Dump()["Helpers"], name);
        if (helper.is_null()) return;
        Go(helper["position"][0], helper["position"][2], 1.9f);
        p_.Step(60);
    }

  private:
    Player p_;
    IslandErrands errands_;
};

int Progress(const json& d) {
    return d["Quest"]["progress"];
}
int Target(const json& d) {
    return d["Quest"]["target"];
}

// Once the guided quests are through, the quest panel offers whatever the island allows; the
// last step waits for the trolley quest among them, so the player takes them as they come.
void TakeQuest(Tutee& me, const json& d) {
    const int index = d["Quest"]["Index"];
    const json& record = d["PlayerData"];
    const int more = Target(d) - Progress(d);
    switch (index) {
        case 0:
        case 1: {
            const char* kind = index == 0 ? "Wood" : "Stone";
            const int goal = Player::Held(d, kind) + more;
            me.Gather(kind, [&](const json& s) { return Player::Held(s, kind) >= goal; });
            if (me.Free(me.Dump()) == 0) me.SellAll();
            break;
        }
        case 2:
            me.Build("Lighthouse Second", LevelOf(d, "Lighthouse Second") + 1);
            break;
        case 4:
            if (Player::Held(d, "Wood") + Player::Held(d, "Stone") < more)
                me.Gather("Wood", [&](const json& s) {
                    return Player::Held(s, "Wood") + Player::Held(s, "Stone") >= more;
                });
            me.SellAll();
            break;
        case 5:
            me.Upgrade("SwordUpgrade", "WeaponUpgradeLevel",
                       record["WeaponUpgradeLevel"].get<int>() + 1);
            break;
        case 6:
            me.Fight(false);
            break;
        case 7:
            for (const auto& helper : d["Helpers"])
                if (helper["HelperState"] == "WaitInvate") {
                    me.Invite(helper["name"]);
                    break;
                }
            break;
        case 8:
            me.Upgrade("InventoryUpgrade", "InventoryLevel",
                       record["InventoryLevel"].get<int>() + 1);
            break;
        case 9:
            for (const auto& lighthouse : d["Lighthouses"])
                if (lighthouse["level"] == 0) {
                    me.Build(lighthouse["name"], 1);
                    break;
                }
            break;
        case 12:
            me.Upgrade("AxeUpgrade", "AxeUpgradeLevel", record["AxeUpgradeLevel"].get<int>() + 1);
            break;
        case 13:
            me.Upgrade("PickUpgrade", "PickUpgradeLevel",
                       record["PickUpgradeLevel"].get<int>() + 1);
            break;
        default:
            me.player().Step(30);
    }
}

// One round of what the step on screen asks.
void Play(Tutee& me, const json& d) {
    if (!d["Quest"].is_object()) {  // the reward is being paid; the next quest comes soon
        me.player().Step(30);
        return;
    }
    switch (Step(d)) {
        case 0:
        case 4:
            me.Gather("Wood", [](const json& s) {
                return s["Quest"].is_object() &&
                       Player::Held(s, "Wood") >= s["Quest"]["target"].get<int>();
            });
            break;
        case 1:
            me.Gather("Stone", [](const json& s) {
                return s["Quest"].is_object() &&
                       Player::Held(s, "Stone") >= s["Quest"]["target"].get<int>();
            });
            break;
        case 2:
        case 12:
            me.Build("Lighthouse Main", Step(d) == 2 ? 2 : 3);
            break;
        case 3:
            me.Build("Shop Main", 1);
            break;
        case 5:
            me.player().Click(IslandErrands::kMarketButton);
            break;
        case 6:
            me.SellAll();
            break;
        case 7:
            me.Upgrade("SwordUpgrade", "WeaponUpgradeLevel");
            break;
        case 8:
            if (d["PlayerData"]["EnemiesKilled"] == 0)
                me.Fight(false);
            else
                me.player().Step(30);
            break;
        case 9:
            me.Build("House Main", 1);
            break;
        case 10:
            me.Invite(d["Tutorial"]["target"].is_string()
                          ? d["Tutorial"]["target"].get<std::string>()
                          : "Helper Main 1");
            break;
        case 11:
            me.Upgrade("InventoryUpgrade", "InventoryLevel");
            break;
        case 13:
            me.Build("Lighthouse Second", 1);
            break;
        case 14:
            me.Build("Shop Second", 1);
            break;
        case 15:
            me.Fight(true);
            break;
        default:
            if (LevelOf(d, "Lighthouse Third") < 1)
                me.Build("Lighthouse Third", 1);
            else if (d["Quest"]["Index"] == 10)
                me.Build("Trolley Line", 1);
            else
                TakeQuest(me, d);
            break;
    }
}

TEST(TutorialPlayThrough, AFreshSaveIsGuidedThroughEveryStepToTheEnd) {
#ifdef LK_SANITIZED
    GTEST_SKIP() << "a whole first play is too slow under the sanitizers; the release suite "
                    "plays it";
#endif
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lightkeep-tutorial-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ControlledGame game(LK_GAME_BINARY,
                        {"--headless", "--control", "--seed", "1", "--save-dir", dir.string()},
                        dir / "stderr.txt");
    Tutee me(game);
    me.player().Step(60);
    json d = me.Dump();
    ASSERT_TRUE(d.value("ok", false)) << game.ErrorLog();
    ASSERT_EQ(Step(d), 0);

    std::vector<float> took;
    float stepStart = Time(d);
    const float start = stepStart;
    while (!d["Tutorial"]["completed"] && Time(d) - stepStart < kStepLimit) {
        const int step = Step(d);
        const int frame = d["frame"];
        Play(me, d);
        d = me.Dump();
        if (d["frame"] == frame) {  // nothing to do but wait for the game
            me.player().Step(30);
            d = me.Dump();
        }
        if (std::getenv("LK_PLAY_LOG"))  // a line per round, to see where a play gets stuck
            std::cerr << Time(d) << " step " << Step(d) << " at " << d["Player"]["position"]
                      << " hp " << d["Player"]["Health"] << " w " << Player::Held(d, "Wood")
                      << " s " << Player::Held(d, "Stone") << " $ " << Player::Money(d) << " q "
                      << d["Quest"].dump() << " free " << me.Free(d) << " " << d["Tutorial"].dump()
                      << "\n";
        for (int s = step; s < Step(d); ++s) {
            took.push_back(Time(d) - stepStart);
            stepStart = Time(d);
        }
        if (HasFatalFailure()) break;
    }

    std::ostringstream report;
    report << std::fixed << std::setprecision(1);
    for (std::size_t s = 0; s < took.size(); ++s)
        report << "step " << s + 1 << ": " << took[s] << " s\n";
    report << "whole: " << Time(d) - start << " s of game time";
    std::cout << report.str() << "\n";
    RecordProperty("steps", report.str());
    EXPECT_TRUE(d["Tutorial"]["completed"])
        << "step " << Step(d) + 1 << " did not finish in " << kStepLimit
        << " s of game time; quest " << d["Quest"].dump() << "\n"
        << report.str();
    EXPECT_EQ(game.Finish(), 0) << game.ErrorLog();
    // The publisher hears the end of the guided play, after the last step's own event.
    std::vector<std::string> sent;
    std::ifstream outbox(dir / "analytics-outbox.jsonl");
    for (std::string line; std::getline(outbox, line);) {
        const std::string name = json::parse(line).value("name", "");
        if (name.rfind("tutorial_", 0) == 0) sent.push_back(name);
    }
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.front(), "tutorial_started");
    EXPECT_EQ(sent[sent.size() - 2], "tutorial_step17_build_trolley");
    EXPECT_EQ(sent.back(), "tutorial_completed");
    std::filesystem::remove_all(dir);
}

}  // namespace
