/*
 * Builds a small running game world for tests: types are registered once, then a scene with its
 * modules is created over them, JSON trees are loaded into it and time is advanced in fixed
 * frames. The registry, resources and store outlive each scene, so a rebuild starts a fresh scene
 * that still sees what was saved. References to objects or signals taken from a scene end with
 * that scene.
 */
#pragma once

// The registry, content folder and scene modules the world tests share.

#include <memory>
#include <string>

#include "data/DataTypes.h"
#include "data/world/WorldTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeLoader.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationModule.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/PrefsAccess.h"
#include "engine/runtime/SceneRequests.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"
#include "framework/utils/CollisionListener.h"

namespace world_test {

inline constexpr const char* kContentRoot = LK_SOURCE_DIR "/tests/data/content";
// Seconds per frame, so 50 steps make one second.
inline constexpr float kFrame = 0.02f;

// The game's types and the few engine and framework parts the fixtures author.
inline void RegisterTestTypes(engine::TypeRegistry& reg) {
    RegisterDataTypes(reg);
    RegisterWorldTypes(reg);
    reg.Component<Corvel::CollisionListener>("CollisionListener");
    reg.Component<engine::NavMeshAgent>("NavMeshAgent")
        .Field("speed", &engine::NavMeshAgent::speed);
    reg.Component<engine::Animator>("Animator")
        .Field("controllerName", &engine::Animator::controllerName);
    reg.Component<engine::SphereCollider>("SphereCollider")
        .Field("isTrigger", &engine::SphereCollider::isTrigger)
        .Field("radius", &engine::SphereCollider::radius);
    reg.Component<engine::UiImage>("UiImage").Field("fillAmount", &engine::UiImage::fillAmount);
    reg.Component<engine::BezierPathComponent>("BezierPathComponent");
    reg.Validate();
}

// Every unit controller has these parameters; one idle state is enough here.
inline std::shared_ptr<const engine::AnimatorController> UnitController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Unit";
    for (const char* name : {"Axe Speed", "Pick Speed"}) {
        engine::AnimatorParameter p;
        p.name = name;
        p.defaultFloat = 1.0f;
        controller->parameters.push_back(p);
    }
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.clip.loop = true;
    controller->states.push_back(idle);
    return controller;
}

// A scene with the modules the game installs, on the test content folder and an in-memory
// preference store. The scene can be rebuilt over the same store (a second launch).
class WorldScene {
  public:
    explicit WorldScene(std::uint64_t seed = 1)
        : resources(Registered(registry), kContentRoot),
          store(engine::PrefsStore::InMemory()),
          seed_(seed) {
        Rebuild();
    }

    void Rebuild() {
        scene_.reset();  // the old root saves as it goes
        // Without the reset above, the new scene would be built while the old one still lived, and
        // the old one would save only afterwards. The same seed is passed again, so each rebuild
        // restarts the same random sequence.
        scene_ = std::make_unique<engine::Scene>(seed_);
        engine::Scene& s = *scene_;
        s.AddModule<engine::SceneRequests>();
        s.AddModule<engine::PrefsAccess>(store);
        s.AddModule<engine::ContentAccess>(registry, &resources);
        s.AddModule<engine::SignalHub>();
        s.AddModule<engine::AnalyticsModule>(s.log());
        s.AddModule<engine::PhysicsWorld>();
        s.AddModule<engine::RoutineRunner>();
        s.AddModule<engine::TweenManager>();
        // The requested controller name is ignored: each call builds a new copy of the same idle
        // controller.
        s.AddModule<engine::AnimationSystem>([](const std::string&) { return UnitController(); });
        s.AddModule<engine::NavigationModule>();
    }

    engine::Scene& scene() { return *scene_; }

    engine::GameObject& Load(const std::string& json) {
        return engine::TreeLoader(registry, &resources)
            .Load(*scene_, engine::Json::parse(json), "inline.json");
    }

    // Each frame has the same length whatever the machine's speed, so tests can count time in
    // frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene_->Step(kFrame);
    }

    template <class S>
    S& Signal() {
        return scene_->Module<engine::SignalHub>().Get<S>();
    }

    engine::TypeRegistry registry;
    engine::Resources resources;
    engine::PrefsStore store;

  private:
    static engine::TypeRegistry& Registered(engine::TypeRegistry& reg) {
        RegisterTestTypes(reg);
        return reg;
    }

    std::uint64_t seed_;
    // Being declared last, the scene is destroyed first, while the registry, resources and store
    // handed to its modules still exist.
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace world_test
