// One fixed step of the contact pass over an island-sized crowd in motion, and the sphere query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Counter : public Component, public ContactListener {
  public:
    explicit Counter(long& events) : events_(events) {}
    void OnTriggerEnter(Collider&) override { ++events_; }
    void OnTriggerStay(Collider&) override { ++events_; }
    void OnTriggerExit(Collider&) override { ++events_; }
    void OnCollisionEnter(Collider&) override { ++events_; }
    void OnCollisionExit(Collider&) override { ++events_; }

  private:
    long& events_;
};

struct Walker {
    Transform* transform;
    Vec3 home;
    float radius;
    float speed;
    float phase;
};

// `count` colliders on a square island, 10 m² of ground per collider: a fifth of them
// triggers (pickup, combat and zone sizes), the rest trees, rocks, enemies and helpers, one in
// eight solids with a body. Everything walks in circles; with `listening`, every object counts
// its contact callbacks.
struct Crowd {
    Scene scene;
    PhysicsWorld& world = scene.AddModule<PhysicsWorld>();
    std::vector<Walker> walkers;
    long events = 0;

    Crowd(int count, bool listening) {
        std::mt19937 rng(3);
        const float half = std::sqrt(static_cast<float>(count) * 10.0f) * 0.5f;
        std::uniform_real_distribution<float> pos(-half, half);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            GameObject& o = scene.CreateObject("o");
            const Vec3 home(pos(rng), 0.0f, pos(rng));
            o.transform().SetLocalPosition(home);
            o.transform().SetLocalEulerAngles(Vec3(0, unit(rng) * 360, 0));
            if (i % 5 == 0) {
                auto& s = o.AddComponent<SphereCollider>();
                s.isTrigger = true;
                s.radius = i % 25 == 0 ? 6.0f : 0.8f + unit(rng) * 1.5f;
            } else if (i % 3 == 0) {
                o.AddComponent<BoxCollider>().size = Vec3(1.0f + unit(rng), 1.0f, 1.0f + unit(rng));
            } else if (i % 3 == 1) {
                o.AddComponent<CapsuleCollider>().radius = 0.3f + unit(rng) * 0.3f;
            } else {
                o.AddComponent<SphereCollider>().radius = 0.3f + unit(rng) * 0.5f;
            }
            if (i % 8 == 1) o.AddComponent<Rigidbody>();
            if (listening) o.AddComponent<Counter>(events);
            walkers.push_back({&o.transform(), home, 1.0f + unit(rng) * 4.0f,
                               0.5f + unit(rng) * 2.0f, unit(rng) * 6.28f});
        }
    }

    void Move(float time) {
        for (const Walker& w : walkers) {
            const float a = w.phase + time * w.speed / w.radius;
            w.transform->SetLocalPosition(w.home + Vec3(std::cos(a), 0.0f, std::sin(a)) * w.radius);
        }
    }
};

// One fixed step after everything has moved; the move itself is not timed.
void FixedStep(benchmark::State& state, bool listening) {
    Crowd crowd(static_cast<int>(state.range(0)), listening);
    float time = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        time += Time::kFixedDeltaTime;
        crowd.Move(time);
        state.ResumeTiming();
        crowd.world.FixedStep(crowd.scene, Time::kFixedDeltaTime);
    }
    state.counters["contacts"] = static_cast<double>(crowd.world.contactCount());
    state.counters["callbacks/step"] =
        static_cast<double>(crowd.events) / static_cast<double>(state.iterations());
}

void BM_FixedStep(benchmark::State& state) {
    FixedStep(state, true);
}
BENCHMARK(BM_FixedStep)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same without listeners: finding the contacts alone.
void BM_FixedStepNoListeners(benchmark::State& state) {
    FixedStep(state, false);
}
BENCHMARK(BM_FixedStepNoListeners)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), false);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hits = crowd.world.OverlapSphere(Vec3(0.0f), 5.0f);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
