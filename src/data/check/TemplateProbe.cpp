/*
 * Builds templates by name into one scratch scene, made at the first request, and remembers each
 * outcome, root or error text, so that asking again about the same name costs only a map lookup.
 */
#include "data/check/TemplateProbe.h"

#include <exception>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/world/EngineModules.h"

namespace content_check {

TemplateProbe::TemplateProbe(engine::Resources& resources)
    : resources_(resources), prefs_(engine::PrefsStore::InMemory()) {}

// Defined here, where Scene is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TemplateProbe::~TemplateProbe() = default;

std::unique_ptr<engine::Scene> TemplateProbe::MakeScene(engine::Resources& resources,
                                                        engine::PrefsStore& prefs) {
    auto scene = std::make_unique<engine::Scene>(1);
    engine::InstallEngineModules(
        *scene,
        engine::EngineServices{prefs, resources.registry(), &resources, std::nullopt, 1080, 1920});
    return scene;
}

const engine::TypeRegistry& TemplateProbe::registry() const {
    return resources_.registry();
}

engine::GameObject* TemplateProbe::Build(const std::string& name, std::string* error) {
    auto found = built_.find(name);
    if (found == built_.end()) {
        Built built;
        if (!scene_) scene_ = MakeScene(resources_, prefs_);
        try {
            built.root = &resources_.Instantiate(*scene_, name);
        } catch (const std::exception& e) {
            built.error = e.what();
        }
        // A failure is stored as well, with a null root, so a broken template is not instantiated
        // again.
        found = built_.emplace(name, std::move(built)).first;
    }
    if (error) *error = found->second.error;
    return found->second.root;
}

}  // namespace content_check
