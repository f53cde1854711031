#pragma once

// A player of the real game under --control: walks with the joystick, mines, reads the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ControlledGame.h"

namespace economy_test {

using nlohmann::json;
using testing_support::ControlledGame;

// The claim button of the window that a finished quest opens.
inline const std::string kClaimButton = "QuestClaimCanvas/ClaimWindow/Box/ClaimButton2";
// The claim button of the window that a dropped tool opens.
inline const std::string kItemClaimButton = "ItemCanvas/ItemWindow/ClaimButton";

// Plays the real game through --control as a player would: drags the joystick toward a goal
// while watching the player's position, lifts the finger beside a spot to mine it.
class Player {
  public:
    // `padX`, `padY`: where the finger goes down to drag, in screen pixels; `reach`: how far it
    // drags. The defaults suit the 1080 x 1920 headless screen.
    explicit Player(ControlledGame& game, float padX = 540.0f, float padY = 700.0f,
                    float reach = 160.0f)
        : game_(game), padX_(padX), padY_(padY), reach_(reach) {}

    // Claims a finished quest as soon as a dump shows its window; off, the game stays paused.
    bool autoClaim = true;
    bool claimItems = false;
    // Set, a walk that gets stuck or a spot left unfinished is the caller's to judge from the
    // game's state, not a failure: a long play steps round such things and carries on.
    bool lenient = false;

    json Do(const json& command) {
        json answer = game_.Send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json Step(int frames = 1) { return Do({{"cmd", "step"}, {"frames", frames}}); }
    // A finished quest stops the game under its claim window, and with `claimItems` so does a
    // dropped tool's window; the player claims what is shown at once.
    json Dump() {
        json d = Do({{"cmd", "dump"}});
        const bool quest = autoClaim && d.contains("Quest") && d["Quest"].is_object() &&
                           d["Quest"].value("claimable", false);
        const bool item = claimItems && d.contains("ItemWindow") && d["ItemWindow"].is_object() &&
                          d["ItemWindow"].value("open", false);
        if (!quest && !item) return d;
        const bool steering = held_;
        if (steering) Lift();
        Do({{"cmd", "click"}, {"ui", quest ? kClaimButton : kItemClaimButton}});
        Step(2);
        if (steering) {
            Do({{"cmd", "down"}, {"x", padX_}, {"y", padY_}});
            Step();
            held_ = true;
        }
        return Do({{"cmd", "dump"}});
    }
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
    // goal and, when a tree or a rock stops it, sidesteps for a moment before aiming again. A walk
    // that `halt` ends early (the player fell on the way, say) just stops there.
    json WalkTo(float x, float z, float stop,
                const std::function<bool(const json&)>& halt = nullptr) {
        json d = Dump();
        int stalled = 0, sidestep = 0;
        float side = 1.0f;
        for (int frames = 0; frames < 60 * 60; frames += 4) {
            if (halt && halt(d)) {
                Lift();
                return Dump();
            }
            const float dx = x - X(d), dz = z - Z(d);
            const float length = std::hypot(dx, dz);
            if (length < stop) break;
            if (!held_) {
                Do({{"cmd", "down"}, {"x", padX_}, {"y", padY_}});
                Step();
                held_ = true;
            }
            float aimX = dx / length, aimZ = dz / length;
            if (sidestep > 0) {  // across the way, a little forward
                --sidestep;
                const float acrossX = -aimZ * side, acrossZ = aimX * side;
                aimX = acrossX + 0.3f * aimX, aimZ = acrossZ + 0.3f * aimZ;
            }
            Do({{"cmd", "move"}, {"x", padX_ + aimX * reach_}, {"y", padY_ + aimZ * reach_}});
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
        if (!lenient) {
            EXPECT_LT(std::hypot(x - X(d), z - Z(d)), stop) << "did not reach " << x << ", " << z;
        }
        Lift();
        return Dump();
    }
    // Spots restore in time; a long play comes back to them.
    void ForgetMinedSpots() { used_.clear(); }

    void Lift() {
        if (held_) Do({{"cmd", "up"}, {"x", padX_}, {"y", padY_}});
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
    // player lets go once more to finish the spot, as a player would. Stops early, the spot
    // unfinished, once `until` holds for a dump.
    std::vector<float> Mine(const std::string& resource, int framesPerLook = 6,
                            const std::function<bool(const json&)>& until = {}) {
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
            if (until && until(state)) return strikes;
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
            Do({{"cmd", "down"}, {"x", padX_}, {"y", padY_}});
            Step();
            held_ = true;
            Lift();
        }
        Step(40);  // the last pieces land in the bag
        if (!lenient) {
            EXPECT_EQ(left, 0) << name << " was not mined out";
        }
        return strikes;
    }

  private:
    ControlledGame& game_;
    float padX_;
    float padY_;
    float reach_;
    bool held_ = false;
    std::set<std::string> used_;
};

}  // namespace economy_test
