// Headless frames of the real island, as `lightkeep --headless` steps them (fixed 1/60 s):
//   - an empty scene's frame: the floor any frame pays;
//   - the island standing idle after its start (navmesh in place, nothing touched);
//   - the island in play: the joystick dragged round a circle, let go now and then, so the
//     player walks, stops next to trees and rocks, chops and mines and carries;
//   - the idle island with 1, 2 and 4 times its trees and rocks (a content copy with the added
//     ones on clear ground near the others), and what each added one costs a frame.
// Build Release for meaningful figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "island/IslandRun.h"

namespace {

using island_run::Island;
using island_run::kFrame;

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

void BM_IslandPlayFrame(benchmark::State& state) {
    Island island;
    long frame = 0;
    for (auto _ : state)
        island_run::PlayFrame(*island.host, frame++);
    state.counters["objects"] = static_cast<double>(island.host->scene().objectCount());
}
BENCHMARK(BM_IslandPlayFrame)->Unit(benchmark::kMicrosecond);

// An island with `factor` times the trees and rocks, in a folder of its own.
struct SpottedIsland {
    std::filesystem::path dir;
    int spots = 0;
    std::unique_ptr<Island> island;

    explicit SpottedIsland(int factor)
        : dir(island_run::TempDir("spots" + std::to_string(factor))) {
        const auto content = island_run::ContentWithMoreSpots(dir, factor, spots);
        island = std::make_unique<Island>(content, "spots" + std::to_string(factor));
    }
    ~SpottedIsland() {
        island.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_IslandSpotsIdleFrame(benchmark::State& state) {
    SpottedIsland spotted(static_cast<int>(state.range(0)));
    for (auto _ : state)
        spotted.island->host->Step(kFrame);
    state.counters["spots"] = spotted.spots;
    state.counters["objects"] = static_cast<double>(spotted.island->host->scene().objectCount());
}
BENCHMARK(BM_IslandSpotsIdleFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// The idle island at 1x and 4x its trees and rocks, stepped in turn so that both see the same
// load on the machine; the time is the 4x frame's, `usPerAddedSpot` the difference of the two
// frames over the trees and rocks added.
void BM_IslandSpotGrowth(benchmark::State& state) {
    SpottedIsland few(1);
    SpottedIsland many(4);
    using Clock = std::chrono::steady_clock;
    Clock::duration fewTime{};
    Clock::duration manyTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        few.island->host->Step(kFrame);
        const auto t1 = Clock::now();
        many.island->host->Step(kFrame);
        const auto t2 = Clock::now();
        fewTime += t1 - t0;
        manyTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double frames = static_cast<double>(state.iterations());
    const double fewUs = std::chrono::duration<double, std::micro>(fewTime).count() / frames;
    const double manyUs = std::chrono::duration<double, std::micro>(manyTime).count() / frames;
    state.counters["spots1x"] = few.spots;
    state.counters["spots4x"] = many.spots;
    state.counters["us1x"] = fewUs;
    state.counters["usPerAddedSpot"] = (manyUs - fewUs) / (many.spots - few.spots);
}
BENCHMARK(BM_IslandSpotGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
