/*
 * Holds what start-up, the installers and the running game share: the events, the system map, the
 * list of objects to inject and the state machine. Installers fill the public containers while
 * Start runs; later code works through the events, GetSystem and the state getters.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Event.h"
#include "framework/states/GameState.h"
#include "framework/states/GameStateID.h"
#include "framework/states/Injection.h"
#include "framework/utils/FSMProcessor.h"
#include "framework/utils/Singleton.h"

namespace Corvel {

// The root component: runs start-up, forwards the frame to the current state, and offers
// saving, state changes, reloading and system look-up.
class Bootstrap : public Singleton<Bootstrap> {
  public:
    static constexpr int kExecutionOrder = -1000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // A value set before Start wins over configAsset.
    std::shared_ptr<GameConfig> config;
    // The configuration as the scene names it; becomes `config` at start-up when that is empty.
    engine::AssetRef<GameConfig> configAsset;

    // Null until Start has run the installers and found a PlayerData among itemsToInject.
    const std::shared_ptr<::Corvel::PlayerData>& PlayerData() const { return playerData_; }
    const std::shared_ptr<::Corvel::GameData>& GameData() const { return gameData_; }

    // Start raises GamePreStartEvent and then GameStartEvent, both after the installers, so an
    // installer can still subscribe to either.
    engine::Event<> GamePreStartEvent;
    engine::Event<> GameStartEvent;
    engine::Event<> GameEndEvent;
    engine::Event<> SaveEvent;
    engine::Event<GameStateID> StateEnterEvent;
    engine::Event<GameStateID> StateExitEvent;

    // Only raises the event; the subscribers do the writing.
    void SaveGame() { SaveEvent.Raise(); }
    void ChangeGameState(GameStateID id);
    GameStateID GetCurrentGamestateID() const;
    GameStateID GetLastGamestateID() const;
    void GameRestart(int sceneIndex);

    template <class T>
    T& GetSystem() const {
        // The key is the exact class, so asking for a base class of a registered system throws.
        // The same key makes the static_cast below correct.
        auto it = systems.find(typeid(T));
        if (it == systems.end() || !it->second)
            throw std::out_of_range("no system of the asked class in the scene");
        return static_cast<T&>(*it->second);
    }

    // Framework-internal: filled by start-up, the installers and the screen registry.
    std::vector<GameStateID> launchStates;
    std::unordered_map<std::type_index, engine::Ref<GameSystem>> systems;
    std::vector<InjectItem> itemsToInject;
    FSMProcessor<GameStateID, std::shared_ptr<GameState>> fsm;

    const std::shared_ptr<GameState>& currentState() const { return currentState_; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    // Saves once more at teardown, so subscribers must not count on other scene objects still
    // being there.
    void OnSingletonDestroy() override { SaveEvent.Raise(); }

  private:
    void RegisterSystems();
    void RunInstallers();
    void TakeSharedObjects();

    std::shared_ptr<::Corvel::PlayerData> playerData_;
    std::shared_ptr<::Corvel::GameData> gameData_;
    std::shared_ptr<GameState> currentState_;
    // The state left by the latest change; null until the second change.
    std::shared_ptr<GameState> lastState_;
};

}  // namespace Corvel
