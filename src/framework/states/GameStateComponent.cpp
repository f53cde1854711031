/*
 * Collects the systems under a state object depth first, parent before children, and builds a
 * GameState from them.
 */
#include "framework/states/GameStateComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Corvel {

namespace {

void Gather(engine::GameObject& object, GameState::SystemList& out) {
    // An inactive object leaves out its whole subtree, not just itself.
    if (!object.activeSelf()) return;
    for (const auto& c : object.components()) {
        if (auto* system = dynamic_cast<GameSystem*>(c.get());
            system && !system->destroyRequested()) {
            out.push_back(system);
            // At most one system per object: the first not marked for destruction.
            break;
        }
    }
    for (engine::GameObject* child : object.children())
        Gather(*child, out);
}

}  // namespace

std::shared_ptr<GameState> GameStateComponent::CreateState() {
    GameState::SystemList systems;
    Gather(gameObject(), systems);
    systemNames.clear();
    // The names are taken before the list is moved into the state below.
    for (const auto& s : systems)
        systemNames.emplace_back(s->SystemName());
    state = GameState::Create(id, std::move(systems), scene());
    return state;
}

}  // namespace Corvel
