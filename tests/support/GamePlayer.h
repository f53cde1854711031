#pragma once

// A player of the real game through the automation commands of --control: walks with the
// joystick, mines, reads the dump. It knows nothing of where the commands go (a game binary on a
// pipe, a host in the same process) nor of how a fault is reported (a failed test, a benchmark's
// error): both are handed in.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// The claim button of the window that a finished quest opens.
inline const std::string kClaimButton = "QuestClaimCanvas/ClaimWindow/Box/ClaimButton2";
// The button that takes the tool a player picked up.
inline const std::string kTakeToolButton = "ItemCanvas/ItemWindow/ClaimButton";

// Plays the game as a player would: drags the joystick toward a goal while watching the
// player's position, lifts the finger beside a spot to mine it.
class GamePlayer {
  public:
    using json = nlohmann::json;
    // Sends one command and returns the game's answer.
    using Channel = std::function<json(const json& command)>;
    // Told of each thing that went wrong: a refused command, a goal not reached.
    using Complaint = std::function<void(const std::string& what)>;

    // `padX`, `padY`: where the finger goes down to drag, in screen pixels; `reach`: how far it
    // drags. The defaults suit the 1080 x 1920 headless screen.
    GamePlayer(Channel send, Complaint complain, float padX = 540.0f, float padY = 700.0f,
               float reach = 160.0f)
        : send_(std::move(send)),
          complain_(std::move(complain)),
          padX_(padX),
          padY_(padY),
          reach_(reach) {}

    // Claims a finished quest as soon as a dump shows its window; off, the game stays paused.
    bool autoClaim = true;
    // Takes a tool as soon as a dump shows its window (the game stands still under it too); off,
    // the window stays open for the caller to look at.
    bool autoTakeTools = false;
    // Frames a walk may go between looks while the goal is far; the default looks every 4
    // frames throughout. Each look is a dump: a long play looks less often.
    int longestLook = 4;
    // A point on the ground plane.
    struct Point {
        float x;
        float z;
    };
    // The corners of a walkable way between two points, the last at or nearest the goal; none
    // (the default) steers straight at the goal.
    std::function<std::vector<Point>(Point from, Point to)> route;
    // Set, a walk that gets stuck or a spot left unfinished is the caller's to judge from the
    // game's state, not a failure: a long play steps round such things and carries on.
    bool lenient = false;

    json Do(const json& command) {
        json answer = send_(command);
        if (answer.value("ok", false) != true) Complain(command.dump() + " -> " + answer.dump());
        return answer;
    }
    json Step(int frames = 1) { return Do({{"cmd", "step"}, {"frames", frames}}); }
    // A finished quest or a tool picked up stops the game under its window; the player taps
    // it away at once (see autoClaim, autoTakeTools).
    json Dump() {
        json d = Do({{"cmd", "dump"}});
        const std::string* button = WindowToTap(d);
        if (!button) return d;
        const bool steering = held_;
        if (steering) Lift();
        Do({{"cmd", "click"}, {"ui", *button}});
        Step(2);
        ++(button == &kClaimButton ? claimed_ : toolsTaken_);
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
    // Quest rewards claimed and tools taken so far.
    int claimed() const { return claimed_; }
    int toolsTaken() const { return toolsTaken_; }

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
    // that `halt` ends early (the player fell on the way, say) just stops there. With a `route`,
    // it walks the route's corners first, as a player who knows the island goes round a building
    // rather than into the corner behind it.
    json WalkTo(float x, float z, float stop,
                const std::function<bool(const json&)>& halt = nullptr) {
        json last;
        if (route) {
            const json d = Dump();
            const std::vector<Point> corners = route({X(d), Z(d)}, {x, z});
            // The last corner is the goal, or the nearest the island lets one come to it.
            for (std::size_t i = 0; i + 1 < corners.size(); ++i)
                if (Steer(corners[i].x, corners[i].z, kCornerReach, halt, last)) return Dump();
        }
        if (Steer(x, z, stop, halt, last)) return Dump();
        if (!lenient && std::hypot(x - X(last), z - Z(last)) >= stop) {
            std::ostringstream what;
            what << "did not reach " << x << ", " << z;
            Complain(what.str());
        }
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
            Complain("no full " + resource + " spot left");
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
        if (!lenient && left != 0) Complain(name + " was not mined out");
        return strikes;
    }

  private:
    // Close enough to a corner of a route to turn towards the next.
    static constexpr float kCornerReach = 0.8f;
    // Frames between looks on a walk, and about how far a frame of walking goes.
    static constexpr int kLook = 4;
    static constexpr float kStepPerFrame = 0.1f;

    // Steers at the point until within `stop`, for a minute at most, and lets go; true when
    // `halt` ended it. `d`: the last dump before letting go.
    bool Steer(float x, float z, float stop, const std::function<bool(const json&)>& halt,
               json& d) {
        d = Dump();
        int stalled = 0, sidestep = 0;
        float side = 1.0f;
        for (int frames = 0, look = kLook; frames < 60 * 60; frames += look) {
            if (halt && halt(d)) {
                Lift();
                return true;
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
            // Half the way to the goal at most, so that no look steps past it.
            look = sidestep > 0 || longestLook <= kLook
                       ? kLook
                       : std::clamp(static_cast<int>(length / (2.0f * kStepPerFrame)), kLook,
                                    longestLook);
            Do({{"cmd", "move"}, {"x", padX_ + aimX * reach_}, {"y", padY_ + aimZ * reach_}});
            Step(look);
            const float beforeX = X(d), beforeZ = Z(d);
            d = Dump();
            // A full step is about 0.1 a frame; one that moves a tenth of that is held by
            // something.
            const bool blocked = std::hypot(X(d) - beforeX, Z(d) - beforeZ) <
                                 0.1f * kStepPerFrame * static_cast<float>(look);
            stalled = blocked && sidestep == 0 ? stalled + 1 : 0;
            if (stalled >= 3) {
                sidestep = 6;
                side = -side;  // the other way round if the last sidestep did not clear it
                stalled = 0;
            }
        }
        Lift();
        return false;
    }

    // The button of a window the player taps away, if the dump shows one.
    const std::string* WindowToTap(const json& d) const {
        if (autoClaim && d.contains("Quest") && d["Quest"].is_object() &&
            d["Quest"].value("claimable", false))
            return &kClaimButton;
        if (autoTakeTools && d.contains("ItemWindow") && d["ItemWindow"].is_object() &&
            d["ItemWindow"].value("open", false))
            return &kTakeToolButton;
        return nullptr;
    }

    void Complain(const std::string& what) {
        if (complain_) complain_(what);
    }

    Channel send_;
    Complaint complain_;
    float padX_;
    float padY_;
    float reach_;
    bool held_ = false;
    int claimed_ = 0;
    int toolsTaken_ = 0;
    std::set<std::string> used_;
};

}  // namespace testing_support
