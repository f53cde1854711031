#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"
#include "routine/RoutineLoad.h"
#include "tween/TweenLoad.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 10000;
constexpr int kRoutines = 2000;

// One whole frame of a busy scene. Each subsystem adds its load here as it lands: 10,000
// running tweens and 2,000 waiting routines now; 1,000 moving colliders to come.
void BM_Frame(benchmark::State& state) {
    engine::Scene scene(1);
    auto& tweens = scene.AddModule<engine::TweenManager>();
    auto& routines = scene.AddModule<engine::RoutineRunner>();
    bench_load::AddRunningTweens(scene, tweens, kTweens, true);
    const auto waiters = bench_load::AddRoutineHosts(scene, kRoutines);
    scene.Step(kFrame);
    bench_load::StartWaitingRoutines(routines, waiters, false);
    for (auto _ : state)
        scene.Step(kFrame);
    if (tweens.activeCount() != static_cast<std::size_t>(kTweens))
        state.SkipWithError("tweens stopped running");
    if (routines.runningCount() != static_cast<std::size_t>(kRoutines))
        state.SkipWithError("routines stopped waiting");
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
