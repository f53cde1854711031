#pragma once

// The real island as `lightkeep --headless` steps it, shared by the island benchmark and the
// profiling harness: start-up, the scripted play, and a content copy with more trees and rocks.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace island_run {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
// A play round is four seconds: held for three, turning the stick once round, let go for one.
constexpr long kRound = 240;
constexpr long kHeld = 180;

inline std::filesystem::path TempDir(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("lk-island-" + what + "-" + std::to_string(getpid()));
}

struct Island {
    std::filesystem::path saves;
    std::unique_ptr<app::GameHost> host;

    explicit Island(const std::filesystem::path& content = LK_DEFAULT_CONTENT_DIR,
                    const std::string& tag = "bench") {
        saves = TempDir(tag + "-saves");
        std::filesystem::remove_all(saves);
        app::HostSettings settings;
        settings.saveDir = saves;
        settings.contentDir = content;
        host = std::make_unique<app::GameHost>(settings);
        for (int i = 0; i < kWarmUpFrames; ++i)
            host->Step(kFrame);
    }
    ~Island() {
        host.reset();
        std::filesystem::remove_all(saves);
    }
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;
};

// The input of play frame `frame`; nothing to queue in the second after a let-go.
inline bool PlayInputAt(long frame, app::InputAction& action) {
    const long at = frame % kRound;
    if (at > kHeld) return false;
    action = {};
    action.x = 540.0f;
    action.y = 600.0f;
    if (at == 0) return true;  // down
    if (at == kHeld) {
        action.kind = app::InputAction::Kind::Up;
        return true;
    }
    const float angle =
        static_cast<float>(at) / kHeld * 6.2831853f + static_cast<float>(frame / kRound);
    action.kind = app::InputAction::Kind::Move;
    action.x += 200.0f * std::cos(angle);
    action.y += 200.0f * std::sin(angle);
    return true;
}

inline void PlayFrame(app::GameHost& host, long frame) {
    app::InputAction action;
    if (PlayInputAt(frame, action)) host.Queue(action);
    host.Step(kFrame);
}

namespace detail {

inline nlohmann::ordered_json* Child(nlohmann::ordered_json& node, const std::string& name) {
    for (auto& child : node["children"])
        if (child["name"] == name) return &child;
    return nullptr;
}

// Clear ground for a new spot: on the navmesh and off every cut, with no collider or trigger
// (buildings, zones, other spots, the player) within `kClear`, and apart from the spots placed
// so far.
struct Placer {
    static constexpr float kClear = 1.8f;
    static constexpr float kGap = 2.7f;
    const engine::NavWorld& nav;
    const engine::PhysicsWorld& physics;
    std::vector<engine::Vec3> placed;

    bool Fits(const engine::Vec3& at) const {
        const auto ground = nav.NearestPoint(at);
        if (!ground || std::hypot(ground->x - at.x, ground->z - at.z) > 0.05f) return false;
        if (!physics.OverlapSphere(at + engine::Vec3(0, 1, 0), kClear).empty()) return false;
        for (const engine::Vec3& p : placed)
            if (std::hypot(p.x - at.x, p.z - at.z) < kGap) return false;
        return true;
    }
    // Round the spot at `from`, on a spiral drawn the same way every run.
    bool Place(const engine::Vec3& from, std::size_t seed, engine::Vec3& out) {
        for (int t = 0; t < 64; ++t) {
            const float angle = static_cast<float>(seed) * 2.39996f + static_cast<float>(t) * 0.9f;
            const float radius = 2.8f + 0.15f * static_cast<float>(t);
            const engine::Vec3 at =
                from + engine::Vec3(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
            if (Fits(at)) {
                placed.push_back(at);
                out = at;
                return true;
            }
        }
        return false;
    }
};

}  // namespace detail

// A copy of the real content in `dir`/content whose level holds `factor` times its trees and
// rocks: each one gets factor - 1 copies on clear ground near it, found on the running island.
// Returns the copy's root, for the content folder; `spots` is set to the trees and rocks it has.
inline std::filesystem::path ContentWithMoreSpots(const std::filesystem::path& dir, int factor,
                                                  int& spots) {
    const std::filesystem::path root = dir / "content";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(LK_DEFAULT_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = root / "Levels" / "Level 1.json";
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(file));
    nlohmann::ordered_json* resources = detail::Child(level, "Resources");
    if (!resources) throw std::runtime_error("the level has no Resources");

    // Placed on the running island, started only when there is something to place.
    std::unique_ptr<Island> real;
    std::unique_ptr<detail::Placer> placer;
    if (factor > 1) {
        real = std::make_unique<Island>(LK_DEFAULT_CONTENT_DIR, "placing");
        engine::Scene& scene = real->host->scene();
        const engine::NavWorld* nav = scene.Module<engine::NavigationModule>().world();
        if (!nav) throw std::runtime_error("the island has no navmesh");
        placer = std::make_unique<detail::Placer>(
            detail::Placer{*nav, scene.Module<engine::PhysicsWorld>(), {}});
    }
    spots = 0;
    std::size_t seed = 0;
    for (const char* group : {"Trees", "Rocks"}) {
        nlohmann::ordered_json* list = detail::Child(*resources, group);
        if (!list) throw std::runtime_error(std::string("the level has no ") + group);
        const nlohmann::ordered_json originals = (*list)["children"];
        for (const auto& spot : originals) {
            ++spots;
            const auto& p = spot["position"];
            const engine::Vec3 from(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            for (int copy = 1; copy < factor; ++copy) {
                engine::Vec3 at;
                if (!placer->Place(from, seed++, at)) continue;
                nlohmann::ordered_json added = spot;
                added["name"] = spot["name"].get<std::string>() + " copy " + std::to_string(copy);
                added["position"] = {at.x, 0.0f, at.z};
                (*list)["children"].push_back(std::move(added));
                ++spots;
            }
        }
    }
    std::ofstream(file) << level.dump(1);
    return root;
}

}  // namespace island_run
