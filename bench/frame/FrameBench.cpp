#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "tween/TweenLoad.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 10000;

// One whole frame of a busy scene. Each subsystem adds its load here as it lands: 10,000
// running tweens now; 2,000 waiting routines and 1,000 moving colliders to come.
void BM_Frame(benchmark::State& state) {
    engine::Scene scene(1);
    auto& tweens = scene.AddModule<engine::TweenManager>();
    bench_load::AddRunningTweens(scene, tweens, kTweens, true);
    scene.Step(kFrame);
    for (auto _ : state)
        scene.Step(kFrame);
    if (tweens.activeCount() != static_cast<std::size_t>(kTweens))
        state.SkipWithError("tweens stopped running");
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
