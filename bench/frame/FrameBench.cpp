/*
 * Times a scene frame in which tweens, routines and physics all have work at once. BM_Frame adds
 * the three modules and their loads to one scene, steps it once untimed, starts the routines and
 * then times further steps. The Walker components keep the colliders moving, so the physics never
 * settles into a still scene. After the loop the sizes of the three loads are checked, since a
 * load that shrank would make the frame look cheaper than it is.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"
#include "routine/RoutineLoad.h"
#include "tween/TweenLoad.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 10000;
constexpr int kRoutines = 2000;
constexpr int kColliders = 1000;
constexpr int kTriggers = 200;

// Walks its object round a small circle every frame and counts the contacts it hears.
class Walker : public engine::Component, public engine::ContactListener {
  public:
    Walker(engine::Vec3 home, float phase) : home_(home), phase_(phase) {}
    void Update() override {
        const float a = phase_ + scene().time().time * 1.5f;
        // Computed from home and the scene's clock, not added to the last position, so it cannot
        // drift. At 1.5 radians a second one round takes about 4.2 seconds.
        transform().SetLocalPosition(home_ + engine::Vec3(std::cos(a), 0.0f, std::sin(a)) * 2.0f);
    }
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerStay(engine::Collider&) override { ++contacts; }
    long contacts = 0;

  private:
    engine::Vec3 home_;
    float phase_;
};

// 1,000 colliders on a 100 m square, a fifth of them triggers, all walking.
void AddMovingColliders(engine::Scene& scene) {
    for (int i = 0; i < kColliders; ++i) {
        engine::GameObject& o = scene.CreateObject("collider");
        // Rows of 32, spaced 3.2 apart: i = 33 is column 1, row 1, at (-46.8, 0, -46.8). The
        // spacing is less than two walking radii of 2, so neighbouring paths overlap.
        const engine::Vec3 home(static_cast<float>(i % 32) * 3.2f - 50.0f, 0.0f,
                                static_cast<float>(i / 32) * 3.2f - 50.0f);
        o.transform().SetLocalPosition(home);
        // 1000 / 200 makes every fifth collider a trigger. The count is exact only while kTriggers
        // divides kColliders (300 would give 334), and a kTriggers above kColliders would make
        // this a modulo by zero.
        if (i % (kColliders / kTriggers) == 0) {
            auto& trigger = o.AddComponent<engine::SphereCollider>();
            trigger.isTrigger = true;
            trigger.radius = 1.5f;
        } else {
            o.AddComponent<engine::BoxCollider>().size = engine::Vec3(0.8f);
        }
        o.AddComponent<Walker>(home, static_cast<float>(i) * 0.37f);
    }
}

// One whole frame of a busy scene: 10,000 running tweens, 2,000 waiting routines and 1,000
// walking colliders (200 of them triggers).
void BM_Frame(benchmark::State& state) {
    engine::Scene scene(1);
    auto& tweens = scene.AddModule<engine::TweenManager>();
    auto& routines = scene.AddModule<engine::RoutineRunner>();
    auto& physics = scene.AddModule<engine::PhysicsWorld>();
    AddMovingColliders(scene);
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
    if (physics.colliderCount() != static_cast<std::size_t>(kColliders))
        state.SkipWithError("colliders went missing");
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
