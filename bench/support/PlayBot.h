#pragma once

// A player of the real game inside the benchmark's own process: drags the joystick toward a goal
// while reading the state dump, lifts the finger beside a spot to mine it, stands in a
// building's zone to deliver. Each frame goes through the caller's `frame`, which steps the game
// (and draws it, when there is a window); the looks at the dump between frames are not timed.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "support/IslandErrands.h"

namespace bench_support {

class PlayBot {
  public:
    using json = nlohmann::json;
    using Frame = std::function<void()>;
    using Errands = testing_support::IslandErrands;

    // `pad`: where the finger goes down to drag, in screen pixels; `reach`: how far it drags.
    PlayBot(app::GameHost& host, Frame frame, float padX, float padY, float reach)
        : host_(host), frame_(std::move(frame)), padX_(padX), padY_(padY), reach_(reach) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            frame_();
    }

    // The state; a finished quest's window is claimed at once, as a player would.
    json Dump() {
        json d = host_.Dump();
        if (!d["Quest"].is_object() || !d["Quest"].value("claimable", false)) return d;
        const bool steering = held_;
        if (steering) Lift();
        Click("QuestClaimCanvas/ClaimWindow/Box/ClaimButton2");
        if (steering) Press();
        return host_.Dump();
    }

    void Click(const std::string& ui) {
        app::InputAction click;
        click.kind = app::InputAction::Kind::Click;
        click.ui = ui;
        host_.Queue(click);
        Step(2);
    }

    static float X(const json& d) { return d["Player"]["position"][0]; }
    static float Z(const json& d) { return d["Player"]["position"][2]; }
    static int Held(const json& d, const char* kind) { return d["PlayerData"][kind]["Value"]; }

    // Steers at the point until within `stop`, sidestepping for a moment when something holds
    // the player; gives up after a minute.
    json WalkTo(float x, float z, float stop) {
        json d = Dump();
        int stalled = 0, sidestep = 0;
        float side = 1.0f;
        for (int frames = 0; frames < 60 * 60; frames += 4) {
            const float dx = x - X(d), dz = z - Z(d);
            const float length = std::hypot(dx, dz);
            if (length < stop) break;
            if (!held_) Press();
            float aimX = dx / length, aimZ = dz / length;
            if (sidestep > 0) {
                --sidestep;
                const float acrossX = -aimZ * side, acrossZ = aimX * side;
                aimX = acrossX + 0.3f * aimX, aimZ = acrossZ + 0.3f * aimZ;
            }
            Move(padX_ + aimX * reach_, padY_ + aimZ * reach_);
            Step(4);
            const float beforeX = X(d), beforeZ = Z(d);
            d = Dump();
            const bool blocked = std::hypot(X(d) - beforeX, Z(d) - beforeZ) < 0.04f;
            stalled = blocked && sidestep == 0 ? stalled + 1 : 0;
            if (stalled >= 3) {
                sidestep = 6;
                side = -side;
                stalled = 0;
            }
        }
        Lift();
        return Dump();
    }

    // The bay in the north-east cannot be crossed: a walk from one shore to the other goes
    // round its western end.
    json Go(float x, float z, float stop) {
        const json d = Dump();
        const bool south = Z(d) < 2.0f, goalSouth = z < 2.0f;
        if (south != goalSouth && std::max(X(d), x) > 4.0f) {
            WalkTo(-1.0f, south ? -8.0f : 16.0f, 1.5f);
            WalkTo(-1.0f, south ? 16.0f : -8.0f, 1.5f);
        }
        return WalkTo(x, z, stop);
    }

    // Mines the nearest full spot of the resource until it is empty, `until` holds or twenty
    // seconds pass.
    void Mine(const std::string& resource, const std::function<bool(const json&)>& until) {
        json d = Dump();
        json spot = NearestSpot(d, resource);
        if (spot.is_null()) {
            used_.clear();
            spot = NearestSpot(d, resource);
        }
        if (spot.is_null()) {
            Step(120);  // everything is mined out; wait for a spot to grow back
            return;
        }
        const std::string name = spot["name"];
        used_.insert(name);
        const float sx = spot["position"][0], sz = spot["position"][2];
        const float dx = X(d) - sx, dz = Z(d) - sz, length = std::max(std::hypot(dx, dz), 1e-3f);
        WalkTo(sx + dx / length * 1.3f, sz + dz / length * 1.3f, 0.3f);  // lifting here starts
        for (int frame = 0, sinceLift = 0; frame < 60 * 20; frame += 6, sinceLift += 6) {
            Step(6);
            d = Dump();
            if (until(d)) return;
            int left = 0;
            for (const auto& s : d["ResourceSpots"])
                if (s["name"] == name) left = s["SpotValue"];
            const auto& animator = d["Player"]["animator"];
            if (sinceLift <= 30 || animator["Mining Wood"] || animator["Mining Stone"]) continue;
            if (left == 0) break;
            sinceLift = 0;  // a neighbour ran out first: let go once more
            Press();
            Lift();
        }
        Step(40);  // the last pieces land in the bag
    }

    void Gather(const std::string& resource, const std::function<bool(const json&)>& enough) {
        json d = Dump();
        for (int spot = 0; spot < 12 && !enough(d) && Errands::Free(d) > 0; ++spot) {
            Mine(resource, [&](const json& s) { return enough(s) || Errands::Free(s) == 0; });
            d = Dump();
        }
    }

    // The guided first steps: wood, then stone, each up to what the quest asks (the game lets
    // no wood be picked up while it asks for stone).
    void FollowGuidedGathering() {
        for (int round = 0; round < 8; ++round) {
            const json d = Dump();
            const int step = d["Tutorial"]["step"];
            if (step > 1 || d["Tutorial"]["completed"]) return;
            const char* kind = step == 0 ? "Wood" : "Stone";
            Gather(kind, [&](const json& s) {
                return s["Quest"].is_object() && Held(s, kind) >= s["Quest"]["target"].get<int>();
            });
            Step(30);
        }
    }

    // Gathers what the building's next level asks for, brings it into its zone and waits there
    // until the level rises; true when it did.
    bool Deliver(const std::string& name) {
        json d = Dump();
        const int before = Errands::LevelOf(d, name);
        int missing[3] = {0, 0, 0};
        const json building = Errands::Named(d["Buildings"], name);
        for (const auto& price : building["Price"]) {
            const int left = price["ResourceCount"].get<int>() - price["Current"].get<int>();
            const std::string kind = price["ResourceType"];
            missing[kind == "Wood" ? 0 : kind == "Stone" ? 1 : 2] += std::max(left, 0);
        }
        const int stone = Held(d, "Stone");
        if (Held(d, "Wood") < missing[0])
            Gather("Wood", [&](const json& s) {
                return Held(s, "Wood") >= missing[0] ||
                       (missing[1] > stone && Errands::Free(s) <= missing[1] - stone);
            });
        if (Held(Dump(), "Stone") < missing[1])
            Gather("Stone", [&](const json& s) { return Held(s, "Stone") >= missing[1]; });
        const json site = Errands::Named(Dump()["Buildings"], name);
        Go(site["position"][0], site["position"][2], 0.5f);
        for (int look = 0; look < 80; ++look) {
            Step(30);
            if (Errands::LevelOf(Dump(), name) > before) return true;
        }
        return false;
    }

  private:
    void Press() {
        app::InputAction down;
        down.x = padX_;
        down.y = padY_;
        host_.Queue(down);
        Step();
        held_ = true;
    }
    void Move(float x, float y) {
        app::InputAction move;
        move.kind = app::InputAction::Kind::Move;
        move.x = x;
        move.y = y;
        host_.Queue(move);
    }
    void Lift() {
        if (held_) {
            app::InputAction up;
            up.kind = app::InputAction::Kind::Up;
            up.x = padX_;
            up.y = padY_;
            host_.Queue(up);
        }
        held_ = false;
        Step();
    }

    // The nearest full spot not mined yet, one in a lit zone (where enemies give up the chase)
    // before any other.
    json NearestSpot(const json& d, const std::string& resource) const {
        json best;
        float bestDistance = 1e9f;
        bool bestLit = false;
        for (const auto& spot : d["ResourceSpots"]) {
            if (spot["resource"] != resource || used_.contains(spot["name"])) continue;
            if (spot["SpotValue"] != spot["SpotMaxValue"]) continue;
            const float x = spot["position"][0], z = spot["position"][2];
            bool lit = false;
            for (const auto& l : d["Lighthouses"])
                lit = lit || std::hypot(x - float(l["position"][0]), z - float(l["position"][2])) <
                                 l["radius"].get<float>() - 1.0f;
            const float distance = std::hypot(x - X(d), z - Z(d));
            if ((lit && !bestLit) || (lit == bestLit && distance < bestDistance)) {
                bestDistance = distance, best = spot, bestLit = lit;
            }
        }
        return best;
    }

    app::GameHost& host_;
    Frame frame_;
    float padX_;
    float padY_;
    float reach_;
    bool held_ = false;
    std::set<std::string> used_;
};

}  // namespace bench_support
