/*
 * Builds a small scene in code and steps it frame by frame, so tests can check which callbacks
 * game systems receive and in what order. A test declares states, hangs systems under them, then
 * launches and steps. Recording systems write into one journal held by the world, which gives a
 * single timeline across states. Declaring comes before launching, because launching closes the
 * load opened by the constructor and wakes the roots.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneRequests.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/states/GameStateComponent.h"
#include "framework/states/GameSystem.h"
#include "framework/ui/UIManager.h"

namespace spine {

using Corvel::GameStateID;

// Every callback a system sees, as "<name>.<callback>".
struct Journal {
    std::vector<std::string> lines;
    // Matches the dot plus the callback as a suffix, so "OnInit" picks "a.OnInit" and "b.OnInit"
    // and keeps them in recorded order.
    std::vector<std::string> Only(const std::string& callback) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.ends_with("." + callback)) out.push_back(l);
        return out;
    }
};

class RecordingSystem : public Corvel::GameSystem {
  public:
    // Must be set before the first callback, because Note dereferences it unchecked.
    Journal* journal = nullptr;
    std::string tag;
    void OnInit() override { Note("OnInit"); }
    void OnStateEnter() override { Note("OnStateEnter"); }
    void OnStateExit() override { Note("OnStateExit"); }
    void OnUpdate() override { Note("OnUpdate"); }
    std::shared_ptr<Corvel::GameData> Game() const { return game; }
    std::shared_ptr<Corvel::PlayerData> Player() const { return player; }
    CORVEL_SYSTEM(RecordingSystem)

    void Note(const char* what) { journal->lines.push_back(tag + "." + what); }
};

// Overrides only OnUpdate.
class UpdateOnlySystem : public Corvel::GameSystem {
  public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
    CORVEL_SYSTEM(UpdateOnlySystem)
};

// A small scene: root with the screen registry and Bootstrap, the installers, and states.
class SpineWorld {
  public:
    SpineWorld() {
        scene.AddModule<engine::SceneRequests>();
        // The load stays open until Launch, so a test can still fill in fields such as a state's
        // id after adding the component.
        scene.BeginLoad();
        engine::GameObject& root = scene.CreateObject("Root");
        root.AddComponent<Corvel::UIManager>();
        bootstrap = &root.AddComponent<Corvel::Bootstrap>();
        bootstrap->config = std::make_shared<Corvel::GameConfig>();
        engine::GameObject& installers = scene.CreateObject("Installers");
        stateInstaller = &installers.AddComponent<Corvel::GameStateInstaller>();
        installers.AddComponent<Corvel::InjectionsInstaller>();
    }

    Corvel::GameStateComponent& State(GameStateID id, const std::string& name) {
        engine::GameObject& object = scene.CreateObject(name);
        auto& state = object.AddComponent<Corvel::GameStateComponent>();
        state.id = id;
        return state;
    }

    template <class T>
    T& System(Corvel::GameStateComponent& state, const std::string& name) {
        // The system sits on a child of the state's object, so one system can be deactivated
        // without touching its siblings.
        engine::GameObject& object = scene.CreateObject(name, &state.gameObject());
        return object.AddComponent<T>();
    }

    RecordingSystem& Recorder(Corvel::GameStateComponent& state, const std::string& tag) {
        auto& s = System<RecordingSystem>(state, tag);
        s.journal = &journal;
        s.tag = tag;
        return s;
    }

    void Launch(std::vector<GameStateID> states) {
        // The order is stored before anything wakes, so start-up code finds it in place.
        stateInstaller->useArray = true;
        stateInstaller->gameStatesOrder = std::move(states);
        scene.EndLoad();
        // This is a copy of the root list, so waking code that adds or removes roots cannot
        // invalidate the loop.
        const auto roots = scene.roots();
        for (engine::GameObject* r : roots)
            scene.Awaken(*r);
    }

    void Step() { scene.Step(1.0f / 60.0f); }

    engine::Scene scene;
    Journal journal;
    Corvel::Bootstrap* bootstrap = nullptr;
    Corvel::GameStateInstaller* stateInstaller = nullptr;
};

}  // namespace spine
