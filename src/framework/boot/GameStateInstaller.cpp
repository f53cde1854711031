/*
 * Builds the game states from the scene's GameStateComponents and wires them into Bootstrap.
 * Process first creates the states in a map by ID and checks the launch list against it, then
 * registers them with the state machine and the events, then links additional states, and last
 * hands over the launch list. It needs a live Bootstrap, and a duplicate or missing state ends
 * start-up with an exception.
 */
#include "framework/boot/GameStateInstaller.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"
#include "framework/boot/Bootstrap.h"
#include "framework/states/GameStateComponent.h"

namespace Corvel {

namespace {

// The state's name as content writes it, from the registry.
std::string StateName(const engine::Scene& scene, GameStateID id) {
    const auto* content = scene.GetModule<engine::ContentAccess>();
    // Without a registry that knows the enumeration, the bare number is used, so an error message
    // can still be built.
    if (content && content->registry().Find<GameStateID>()) return content->registry().EnumName(id);
    return std::to_string(static_cast<int>(id));
}

// Keeps the order and any repeats of ids. The returned pointers own nothing, so the shared states
// must outlive them.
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

// The content file this installer came from: its scene's template, named by the topmost object.
std::string SceneFile(const engine::Component& installer) {
    const engine::GameObject* top = &installer.gameObject();
    // An installer on Main/Systems/Boot climbs to Main and gives "Scenes/Main".
    while (top->parent())
        top = top->parent();
    const auto* access = installer.scene().GetModule<engine::ContentAccess>();
    const std::string name = "Scenes/" + top->name();
    return access && access->resources() ? access->resources()->FilePath(name) : name;
}

}  // namespace

void GameStateInstaller::Process() {
    Bootstrap& root = *Bootstrap::Instance();
    std::vector<GameStateID> launch =
        useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};

    const auto components = scene().FindObjectsOfType<GameStateComponent>();
    std::map<GameStateID, std::shared_ptr<GameState>> states;
    for (GameStateComponent* c : components) {
        // emplace leaves an existing entry alone and reports false, which is how a repeated ID is
        // noticed.
        if (!states.emplace(c->ID(), c->CreateState()).second)
            throw std::logic_error("two state objects share the state " +
                                   StateName(scene(), c->ID()));
    }

    // A launch state without its object would fail on the first state change, mid start-up.
    for (GameStateID id : launch)
        if (!states.contains(id))
            throw engine::ContentError(SceneFile(*this), "States",
                                       std::string("the launch state ") + StateName(scene(), id) +
                                           " has no object with a GameStateComponent");

    auto& fsm = root.fsm;
    for (GameStateComponent* c : components) {
        std::shared_ptr<GameState> state = states.at(c->ID());
        fsm.AddState(c->ID(), state);
        // The handlers hold weak pointers so that the events do not keep a state alive; once it is
        // gone they do nothing. All states listen to the same machine events, which is why the ID
        // is passed on.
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

    // Runs with the map complete, so a component may name states found after it. An ID without a
    // state object throws in Lookup.
    for (GameStateComponent* c : components) {
        if (!c->UseAdditionalStates()) continue;
        states.at(c->ID())->JoinStates(Lookup(scene(), states, c->AdditionalStatesInTheBegining()),
                                       Lookup(scene(), states, c->AdditionalStatesInTheEnd()));
    }

    // Start enters these in order after the start events. An empty gameStatesOrder enters no
    // state, and the frame callbacks then do nothing.
    root.launchStates = std::move(launch);
}

}  // namespace Corvel
