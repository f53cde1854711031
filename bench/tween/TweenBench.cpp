/*
 * Times one scene step of a sixtieth of a second while 10000 endless tweens run, once with moves
 * alone and once with eight kinds mixed, 1250 objects of each. Building the objects and the first
 * step stay outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "tween/TweenLoad.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One scene step with state.range(0) running tweens on as many objects.
void StepWithTweens(benchmark::State& state, bool mixed) {
    engine::Scene scene(1);
    auto& tweens = scene.AddModule<engine::TweenManager>();
    const int count = static_cast<int>(state.range(0));
    bench_load::AddRunningTweens(scene, tweens, count, mixed);
    scene.Step(kFrame);  // every tween has read its start values
    for (auto _ : state)
        scene.Step(kFrame);
    // The tweens loop forever, so a lower count means the loop timed less work than it reports.
    if (tweens.activeCount() != static_cast<std::size_t>(count))
        state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StepMovingTweens(benchmark::State& state) {
    StepWithTweens(state, false);
}
void BM_StepMixedTweens(benchmark::State& state) {
    StepWithTweens(state, true);
}

}  // namespace

BENCHMARK(BM_StepMovingTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMixedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
