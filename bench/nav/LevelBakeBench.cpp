// Bake time of the game's own island as the level load runs it: the top faces of its ground
// outlines gathered into one build, the bake (on its own thread, its tiles cut on several), and
// every obstacle of the level (buildings, trees, rocks) cut into the fresh navmesh as it is put
// in place; and the bake alone. Build Release for meaningful figures.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/levelnav/LevelNavigation.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "support/TestWorld.h"

namespace {

void BM_BakeLevel1(benchmark::State& state) {
    testing_support::TestWorld world;
    engine::GameObject& level = world.Instantiate("Levels/Level 1");
    auto& navigation = world.scene->Module<engine::NavigationModule>();
    for (auto _ : state) {
        engine::BakeLevelNavigation(*world.scene, level);
        navigation.FinishBake(*world.scene);
        if (!navigation.world()) {
            state.SkipWithError("Level 1 did not bake");
            return;
        }
    }
}
BENCHMARK(BM_BakeLevel1)->Unit(benchmark::kMillisecond);

void BM_GatherLevel1Ground(benchmark::State& state) {
    testing_support::TestWorld world;
    const engine::GameObject& level = world.Instantiate("Levels/Level 1");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LevelNavInput(level));
}
BENCHMARK(BM_GatherLevel1Ground)->Unit(benchmark::kMicrosecond);

void BM_NavWorldOnlyLevel1(benchmark::State& state) {
    testing_support::TestWorld world;
    const engine::GameObject& level = world.Instantiate("Levels/Level 1");
    const engine::NavBuildInput input = engine::LevelNavInput(level);
    for (auto _ : state) {
        engine::NavWorld built(input);
        benchmark::DoNotOptimize(&built);
    }
}
BENCHMARK(BM_NavWorldOnlyLevel1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
