// One scene step with 2,000 routines, each on its own host, half waiting on seconds and half on
// a condition: once with waits that stay pending (the polling cost) and once with waits met
// every frame (the resume cost). The same hosts without routines are the baseline.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"
#include "routine/RoutineLoad.h"

namespace {

constexpr int kRoutines = 2000;
constexpr float kFrame = 1.0f / 60.0f;

enum class Load { None, Pending, EveryFrame };

void StepWithRoutines(benchmark::State& state, Load load) {
    engine::Scene scene(1);
    auto& runner = scene.AddModule<engine::RoutineRunner>();
    const auto hosts = bench_load::AddRoutineHosts(scene, kRoutines);
    scene.Step(kFrame);  // every host has started
    if (load != Load::None)
        bench_load::StartWaitingRoutines(runner, hosts, load == Load::EveryFrame);
    for (auto _ : state)
        scene.Step(kFrame);
    const long expected = load == Load::EveryFrame ? state.iterations() * kRoutines : 0;
    if (bench_load::Resumes(hosts) != expected) state.SkipWithError("routines resumed wrongly");
    if (load != Load::None && runner.runningCount() != static_cast<std::size_t>(kRoutines))
        state.SkipWithError("a routine ended");
    state.SetItemsProcessed(state.iterations() * kRoutines);
}

void BM_StepNoRoutines(benchmark::State& state) {
    StepWithRoutines(state, Load::None);
}
void BM_StepPendingWaits(benchmark::State& state) {
    StepWithRoutines(state, Load::Pending);
}
void BM_StepWaitsMetEveryFrame(benchmark::State& state) {
    StepWithRoutines(state, Load::EveryFrame);
}

}  // namespace

BENCHMARK(BM_StepNoRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPendingWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWaitsMetEveryFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
