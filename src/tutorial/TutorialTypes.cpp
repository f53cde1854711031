#include "tutorial/TutorialTypes.h"

#include "data/save/PlayerData.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "tutorial/TutorialSystem.h"

namespace {

// "Tutorial": {"step": TutorialStepsComplete, "completed", "target": the name of what the
// marker points at, or null}. Null before the game has started.
void AddTutorialSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    if (!context.player) {
        dump["Tutorial"] = nullptr;
        return;
    }
    nlohmann::json target = nullptr;
    for (const TutorialSystem* system : context.scene.FindObjectsOfType<TutorialSystem>(true))
        if (system->target()) target = system->target()->name();
    dump["Tutorial"] = {{"step", context.player->TutorialStepsComplete},
                        {"completed", context.player->TutorialCompleted},
                        {"target", target}};
}

}  // namespace

void RegisterTutorialTypes(engine::TypeRegistry& registry) {
    registry.Component<TutorialSystem>("TutorialSystem");
}

Corvel::GameArea TutorialArea() {
    return {"tutorial", RegisterTutorialTypes, AddTutorialSections};
}
