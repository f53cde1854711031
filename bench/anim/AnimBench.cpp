/*
 * Times the animation of 100 small character rigs, either on its own or inside a full scene frame.
 * Each benchmark builds a Crowd, whose constructor creates the objects, starts the animators at
 * staggered points and steps the scene once, all before timing begins. The timed loop then
 * advances that one crowd, and the strike events of its clips come back through StrikeCounter into
 * a single tally. Report compares the tally with its value just before the loop, so a run that
 * fired no strike ends as an error instead of a fast result.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationEventListener.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAnimators = 100;

// A half-second loop with a strike event and curves on six parts.
constexpr const char* kLoop = R"({
  "states": [{"name": "Work", "clip": {"length": 0.5, "loop": true,
    "events": [{"time": 0.25, "method": "Strike"}],
    "curves": [
      {"path": "Body", "property": "localPosition", "relative": true, "interpolation": "Smooth",
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.25, "value": [0, 0.05, 0]}, {"t": 0.5, "value": [0, 0, 0]}]},
      {"path": "Body", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.25, "value": [15, 0, 0]}, {"t": 0.5, "value": [0, 0, 0]}]},
      {"path": "Body/Head", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.25, "value": [5, 10, 0]}, {"t": 0.5, "value": [0, 0, 0]}]},
      {"path": "Body/ArmL", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [-40, 0, 0]}, {"t": 0.25, "value": [40, 0, 0]}, {"t": 0.5, "value": [-40, 0, 0]}]},
      {"path": "Body/ArmR", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [40, 0, 0]}, {"t": 0.2, "value": [-150, 0, 0]}, {"t": 0.25, "value": [-60, 0, 0]}, {"t": 0.5, "value": [40, 0, 0]}]},
      {"path": "LegL", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [30, 0, 0]}, {"t": 0.25, "value": [-30, 0, 0]}, {"t": 0.5, "value": [30, 0, 0]}]},
      {"path": "LegR", "property": "localEuler", "relative": true,
       "keys": [{"t": 0, "value": [-30, 0, 0]}, {"t": 0.25, "value": [30, 0, 0]}, {"t": 0.5, "value": [-30, 0, 0]}]}
    ]}}]
})";

// The counters of a crowd all add to the same long through a reference, so a Crowd has to stay
// where it was built while its scene is in use. Other event names return false and leave the tally
// alone.
class StrikeCounter : public engine::Component, public engine::AnimationEventListener {
  public:
    explicit StrikeCounter(long& strikes) : strikes_(strikes) {}
    bool OnAnimationEvent(const std::string& method) override {
        if (method != "Strike") return false;
        ++strikes_;
        return true;
    }

  private:
    long& strikes_;
};

struct Crowd {
    explicit Crowd(std::shared_ptr<const engine::AnimatorController> controller,
                   const char* playState, const char* flag) {
        system = &scene.AddModule<engine::AnimationSystem>();
        for (int i = 0; i < kAnimators; ++i) {
            engine::GameObject& root = scene.CreateObject("unit" + std::to_string(i));
            // The names and nesting must match the curve paths, which start below the root:
            // "Body/ArmL" needs an ArmL under a Body. Hand has no curve in kLoop.
            engine::GameObject& body = scene.CreateObject("Body", &root);
            scene.CreateObject("Head", &body);
            scene.CreateObject("ArmL", &body);
            engine::GameObject& arm = scene.CreateObject("ArmR", &body);
            scene.CreateObject("Hand", &arm);
            scene.CreateObject("LegL", &root);
            scene.CreateObject("LegR", &root);
            root.AddComponent<StrikeCounter>(strikes);
            auto& animator = root.AddComponent<engine::Animator>();
            animator.SetController(controller);
            // Null for kLoop, which declares no parameters to set.
            if (flag) animator.SetBool(flag, true);
            // Spread the loops so that strikes land on different frames.
            animator.Play(playState, static_cast<float>(i) / kAnimators);
        }
        scene.Step(kFrame);  // binds the curves
    }

    engine::Scene scene;
    engine::AnimationSystem* system = nullptr;
    long strikes = 0;
};

void Report(benchmark::State& state, const Crowd& crowd, long strikesBefore) {
    // The benchmark library may try a run of a single iteration, so even one frame should see a
    // strike. The staggered starts provide for that: the half-second clip lasts 30 frames at
    // kFrame, so 100 animators average about 3.3 strikes a frame. Started together, they would all
    // fire on one frame in 30 and a short run could miss it.
    if (crowd.strikes == strikesBefore) state.SkipWithError("no strike fired");
    state.counters["strikes/frame"] =
        benchmark::Counter(static_cast<double>(crowd.strikes - strikesBefore) /
                           static_cast<double>(state.iterations()));
}

// The animation stage alone: 100 animators, 7 curves on 6 parts, a strike every half second.
void BM_Animate100(benchmark::State& state) {
    Crowd crowd(std::make_shared<const engine::AnimatorController>(
                    engine::AnimatorController::Parse(kLoop, "bench.json", "Bench")),
                "Work", nullptr);
    const long before = crowd.strikes;
    for (auto _ : state)
        crowd.system->Animate(crowd.scene, kFrame);
    Report(state, crowd, before);
}

// The real player controller chopping wood (curves on 6 parts and the hand).
void BM_AnimatePlayerChop100(benchmark::State& state) {
    // Declared before the crowd, so it is destroyed after it. LK_SOURCE_DIR has to be a string
    // literal, since it is joined to the path by literal concatenation.
    engine::ControllerLibrary library(LK_SOURCE_DIR "/content");
    Crowd crowd(library.Get("Animation/Player"), "MiningWood", "Mining Wood");
    const long before = crowd.strikes;
    for (auto _ : state)
        crowd.system->Animate(crowd.scene, kFrame);
    Report(state, crowd, before);
}

// A whole scene frame around the same 100 animators.
void BM_SceneStep100(benchmark::State& state) {
    // Crowd adds no module but the animation system, so the gap to BM_Animate100 is the rest of
    // the scene's work per frame.
    Crowd crowd(std::make_shared<const engine::AnimatorController>(
                    engine::AnimatorController::Parse(kLoop, "bench.json", "Bench")),
                "Work", nullptr);
    const long before = crowd.strikes;
    for (auto _ : state)
        crowd.scene.Step(kFrame);
    Report(state, crowd, before);
}

}  // namespace

BENCHMARK(BM_Animate100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatePlayerChop100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStep100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
