#include "framework/boot/GameStateInstaller.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"
#include "framework/boot/Bootstrap.h"
#include "framework/states/GameStateComponent.h"

namespace Corvel {

namespace {

// The state's name as content writes it, from the registry.
std::string StateName(const engine::Scene& scene, GameStateID id) {
    const auto* content = scene.GetModule<engine::ContentAccess>();
    if (content && content->registry().Find<GameStateID>()) return content->registry().EnumName(id);
    return std::to_string(static_cast<int>(id));
}

std::vector<GameState*> Lookup(const engine::Scene& scene,
                               const std::map<GameStateID, std::shared_ptr<GameState>>& states,
                               const std::vector<GameStateID>& ids) {
    std::vector<GameState*> out;
    for (GameStateID id : ids) {
        auto it = states.find(id);
        if (it == states.end())
            throw std::out_of_range("no state object for state " + StateName(scene, id));
        out.push_back(it->second.get());
    }
    return out;
}

}  // namespace

void GameStateInstaller::Process() {
    Bootstrap& root = *Bootstrap::Instance();
    std::vector<GameStateID> launch =
        useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};

    const auto components = scene().FindObjectsOfType<GameStateComponent>();
    std::map<GameStateID, std::shared_ptr<GameState>> states;
    for (GameStateComponent* c : components) {
        if (!states.emplace(c->ID(), c->CreateState()).second)
            throw std::logic_error("two state objects share the state " +
                                   StateName(scene(), c->ID()));
    }

    auto& fsm = root.fsm;
    for (GameStateComponent* c : components) {
        std::shared_ptr<GameState> state = states.at(c->ID());
        fsm.AddState(c->ID(), state);
        std::weak_ptr<GameState> weak = state;
        fsm.OnStateEnter.Add([weak](GameStateID id) {
            if (auto s = weak.lock()) s->EnterState(id);
        });
        fsm.OnStateExit.Add([weak](GameStateID id) {
            if (auto s = weak.lock()) s->ExitState(id);
        });
        root.GameStartEvent.Add([weak] {
            if (auto s = weak.lock()) s->GameStart();
        });
        root.GameEndEvent.Add([weak] {
            if (auto s = weak.lock()) s->GameEnd();
        });
    }

    for (GameStateComponent* c : components) {
        if (!c->UseAdditionalStates()) continue;
        states.at(c->ID())->JoinStates(Lookup(scene(), states, c->AdditionalStatesInTheBegining()),
                                       Lookup(scene(), states, c->AdditionalStatesInTheEnd()));
    }

    root.launchStates = std::move(launch);
}

}  // namespace Corvel
