// Headless frames of the real island, as `lightkeep --headless` steps them (fixed 1/60 s):
//   - an empty scene's frame: the floor any frame pays;
//   - the island standing idle after its start (navmesh in place, nothing touched);
//   - the island in play: the joystick dragged round a circle, let go now and then, so the
//     player walks, stops next to trees and rocks, chops and mines and carries.
// Build Release for meaningful figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameHost.h"
#include "engine/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

struct Island {
    std::filesystem::path saves;
    std::unique_ptr<app::GameHost> host;

    Island() {
        saves = std::filesystem::temp_directory_path() /
                ("lk-island-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(saves);
        app::HostSettings settings;
        settings.saveDir = saves;
        settings.contentDir = LK_DEFAULT_CONTENT_DIR;
        host = std::make_unique<app::GameHost>(settings);
        for (int i = 0; i < kWarmUpFrames; ++i)
            host->Step(kFrame);
    }
    ~Island() {
        host.reset();
        std::filesystem::remove_all(saves);
    }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Scene scene(1);
    for (auto _ : state)
        scene.Step(kFrame);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_IslandIdleFrame(benchmark::State& state) {
    Island island;
    for (auto _ : state)
        island.host->Step(kFrame);
    state.counters["objects"] = static_cast<double>(island.host->scene().objectCount());
}
BENCHMARK(BM_IslandIdleFrame)->Unit(benchmark::kMicrosecond);

// Four seconds a round: held for three, turning the stick once round, then let go for one.
app::InputAction PlayInput(long frame) {
    constexpr long kRound = 240;
    constexpr long kHeld = 180;
    const long at = frame % kRound;
    app::InputAction action;
    action.x = 540.0f;
    action.y = 600.0f;
    if (at == 0) return action;  // down
    if (at >= kHeld) {
        action.kind = app::InputAction::Kind::Up;
        return action;
    }
    const float angle =
        static_cast<float>(at) / kHeld * 6.2831853f + static_cast<float>(frame / kRound);
    action.kind = app::InputAction::Kind::Move;
    action.x += 200.0f * std::cos(angle);
    action.y += 200.0f * std::sin(angle);
    return action;
}

void BM_IslandPlayFrame(benchmark::State& state) {
    Island island;
    long frame = 0;
    for (auto _ : state) {
        if (frame % 240 <= 180) island.host->Queue(PlayInput(frame));
        island.host->Step(kFrame);
        ++frame;
    }
    state.counters["objects"] = static_cast<double>(island.host->scene().objectCount());
}
BENCHMARK(BM_IslandPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
