#pragma once

#include <memory>

#include "data/GameConfig.h"
#include "engine/content/RecordReader.h"
#include "engine/core/Scene.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/states/GameStateComponent.h"

namespace testing_support {

// What a game scene has before its systems: the root component with a tuning read from
// `config`, the three installers, and the empty Game state object the systems go under.
struct GameRoot {
    Corvel::Bootstrap& root;
    engine::GameObject& state;
};

inline GameRoot AddGameRoot(engine::Scene& scene, engine::TypeRegistry& registry,
                            const engine::Json& config) {
    auto tuning = std::make_shared<Corvel::GameConfig>();
    engine::RecordReader(registry, "config", engine::JsonMode::Content).Read(config, *tuning);
    auto& root = scene.CreateObject("Root").AddComponent<Corvel::Bootstrap>();
    root.config = tuning;
    engine::GameObject& installers = scene.CreateObject("Installers");
    installers.AddComponent<Corvel::GameStateInstaller>();
    installers.AddComponent<Corvel::PlayerDataInstaller>();
    installers.AddComponent<Corvel::InjectionsInstaller>();
    engine::GameObject& state = scene.CreateObject("Game");
    state.AddComponent<Corvel::GameStateComponent>().id = Corvel::GameStateID::Game;
    return {root, state};
}

}  // namespace testing_support
