/*
 * Gives the physics tests a small scene with a physics world, helpers that build objects, and a
 * component that turns contact callbacks into text lines. Recorders made by Ball write into the
 * scene's log during a step, and Step hands that log back for comparison. Because callbacks share
 * one list, a test can check their order across objects as well as their content.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes every contact callback as "<own object><tag>.<event>(<other object>)" into one shared
// list, and may run a hook from inside a callback.
class Recorder : public Component, public ContactListener {
  public:
    // The log is held by reference, so it has to stay alive for as long as callbacks can reach
    // this recorder.
    explicit Recorder(std::vector<std::string>& log, std::string tag = "")
        : log_(log), tag_(std::move(tag)) {}

    std::function<void(const std::string& event, Collider& other)> hook;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(Collider& other) override { Note("hit", other); }
    void OnCollisionExit(Collider& other) override { Note("part", other); }

  private:
    void Note(const std::string& event, Collider& other) {
        log_.push_back(gameObject().name() + tag_ + "." + event + "(" + other.gameObject().name() +
                       ")");
        // The line is written before the hook runs, so whatever the hook changes or triggers comes
        // later in the log.
        if (hook) hook(event, other);
    }
    std::vector<std::string>& log_;
    std::string tag_;
};

struct PhysicsTestScene {
    // The scene has to be declared before the world reference, which is bound to a module added to
    // that scene in the constructor.
    Scene scene;
    PhysicsWorld& world;
    std::vector<std::string> log;

    explicit PhysicsTestScene(float cellSize = PhysicsWorld::kDefaultCellSize)
        : world(scene.AddModule<PhysicsWorld>(cellSize)) {}

    GameObject& Object(const std::string& name, const Vec3& position = Vec3(0.0f),
                       GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        // The position is relative to the parent when one is given, and to the world otherwise.
        o.transform().SetLocalPosition(position);
        return o;
    }

    // An object with a sphere collider and a recorder.
    GameObject& Ball(const std::string& name, const Vec3& position, float radius,
                     bool trigger = false) {
        GameObject& o = Object(name, position);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        o.AddComponent<Recorder>(log);
        return o;
    }

    // Runs `steps` frames of one fixed step each and returns what they logged.
    std::vector<std::string> Step(int steps = 1) {
        // Clearing first drops what earlier steps logged, so the result covers just the steps of
        // this call; with several steps their lines follow one another.
        log.clear();
        for (int i = 0; i < steps; ++i)
            scene.Step(0.02f);
        return log;
    }
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
