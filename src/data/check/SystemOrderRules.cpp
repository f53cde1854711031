// The order in which a state's systems initialise, where one needs another's work done first.
#include <algorithm>
#include <string>
#include <vector>

#include "data/check/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/states/GameStateComponent.h"
#include "framework/states/GameSystem.h"

namespace content_check {

namespace {

// Each system, and who must have initialised before it: the helpers restored at start are
// listed by the buildings, and their first state switch needs its listener.
struct Needs {
    const char* system;
    std::vector<const char*> before;
};
const Needs kOrder[] = {{"InvateHelperSystem", {"BuildingSystem", "HelperStateMachineSystem"}}};

// The state's systems in the order the state calls them: one per active object, depth first.
void Gather(const engine::GameObject& object, std::vector<std::string>& out) {
    if (!object.activeSelf()) return;
    for (const auto& c : object.components()) {
        if (const auto* system = dynamic_cast<const Corvel::GameSystem*>(c.get())) {
            out.emplace_back(system->SystemName());
            break;
        }
    }
    for (const engine::GameObject* child : object.children())
        Gather(*child, out);
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

}  // namespace

Report CheckSystemOrder(const engine::Scene& scene, const std::string& file) {
    Report report;
    for (const Corvel::GameStateComponent* state :
         scene.FindObjectsOfType<Corvel::GameStateComponent>(true)) {
        std::vector<std::string> names;
        Gather(state->gameObject(), names);
        for (const Needs& rule : kOrder) {
            const auto at = std::find(names.begin(), names.end(), rule.system);
            if (at == names.end()) continue;
            for (const char* earlier : rule.before)
                if (std::find(names.begin(), at, earlier) == at)
                    report.Add(file, PathOf(state->gameObject()),
                               std::string(rule.system) + " initialises before " + earlier +
                                   ", which must come first");
        }
    }
    return report;
}

}  // namespace content_check
