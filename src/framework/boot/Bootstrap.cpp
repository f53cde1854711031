/*
 * Runs the start-up sequence, then passes each frame callback on to the current game state. Start
 * gathers the shared objects and systems, lets the installers add their own, raises the two start
 * events and enters the launch states. ChangeGameState moves currentState_ and lastState_, which
 * the frame callbacks and the ID getters read.
 */
#include "framework/boot/Bootstrap.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/runtime/SceneRequests.h"
#include "framework/boot/Installer.h"

namespace Corvel {

void Bootstrap::Start() {
    if (!config && configAsset.shared())
        config = std::const_pointer_cast<GameConfig>(configAsset.shared());
    // The entry is added even when no config was found; TakeSharedObjects skips null objects.
    itemsToInject.push_back({config, {}});
    gameData_ = std::make_shared<::Corvel::GameData>();
    itemsToInject.push_back({gameData_, {}});
    RegisterSystems();
    RunInstallers();
    TakeSharedObjects();
    GamePreStartEvent.Raise();
    GameStartEvent.Raise();
    // Loops over a copy, since state handlers run inside the loop and launchStates is public. Each
    // entry is a full change: {Menu, Game} ends with Game current and Menu last.
    const auto launch = launchStates;
    for (GameStateID id : launch)
        ChangeGameState(id);
}

void Bootstrap::RegisterSystems() {
    // typeid of the dereferenced pointer gives the most derived class, so of two systems of one
    // class the later one found takes the key.
    for (GameSystem* system : scene().FindObjectsOfType<GameSystem>())
        systems[std::type_index(typeid(*system))] = system;
}

void Bootstrap::RunInstallers() {
    std::vector<Installer*> installers = scene().FindObjectsOfType<Installer>();
    std::stable_sort(
        installers.begin(), installers.end(),
        [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    // Held as references so that an installer destroyed by an earlier one is skipped.
    std::vector<engine::Ref<Installer>> refs(installers.begin(), installers.end());
    for (const auto& installer : refs)
        if (installer) installer->Process();
}

void Bootstrap::TakeSharedObjects() {
    for (const InjectItem& item : itemsToInject) {
        if (!item.object) continue;
        const std::type_index type = typeid(*item.object);
        if (!gameData_ && type == typeid(::Corvel::GameData))
            gameData_ = std::static_pointer_cast<::Corvel::GameData>(item.object);
        if (!playerData_ && type == typeid(::Corvel::PlayerData))
            playerData_ = std::static_pointer_cast<::Corvel::PlayerData>(item.object);
    }
}

void Bootstrap::ChangeGameState(GameStateID id) {
    // The first change leaves no state, so it raises no exit event and lastState_ stays null.
    if (currentState_) {
        StateExitEvent.Raise(currentState_->ID());
        lastState_ = currentState_;
    }
    fsm.ChangeState(id);
    // Raised before currentState_ is updated: during this event the getters still answer for the
    // state being left.
    StateEnterEvent.Raise(id);
    currentState_ = fsm.CurrentState();
}

GameStateID Bootstrap::GetCurrentGamestateID() const {
    if (!currentState_) throw std::logic_error("no game state has been entered");
    return currentState_->ID();
}

GameStateID Bootstrap::GetLastGamestateID() const {
    if (!lastState_) throw std::logic_error("fewer than two state changes have happened");
    return lastState_->ID();
}

void Bootstrap::GameRestart(int sceneIndex) {
    // End handlers run before the save, so what they change in the record is still written.
    GameEndEvent.Raise();
    SaveEvent.Raise();
    if (auto* requests = scene().GetModule<engine::SceneRequests>())
        requests->LoadScene(sceneIndex);
}

void Bootstrap::Update() {
    if (currentState_) currentState_->Update();
}

void Bootstrap::LateUpdate() {
    if (currentState_) currentState_->LateUpdate();
}

void Bootstrap::FixedUpdate() {
    if (currentState_) currentState_->FixedUpdate();
}

}  // namespace Corvel
