/*
 * Fills the type registry and the asset loaders, taking the engine's and the framework's shared
 * parts first and then, for types, each game area's own.
 */
#include "app/TypeRegistration.h"

#include "app/GameAreas.h"

#include <cassert>

#include "engine/anim/AnimatorController.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/world/EngineTypes.h"
#include "framework/boot/FrameworkTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);
    Corvel::RegisterFrameworkTypes(registry);
    for (const Corvel::GameArea& area : GameAreas())
        area.registerTypes(registry);
    // Validation comes last because it has to see the registry with every area's types already in
    // it.
    registry.Validate();
}

void RegisterAllLoaders(engine::Resources& resources) {
    Corvel::RegisterFrameworkLoaders(resources);
    engine::RegisterGraphicsLoaders(resources);
    // The controller is parsed from the loaded JSON and handed out as a shared const object.
    resources.RegisterLoader<engine::AnimatorController>(
        [](engine::Resources& r, const std::string& name) {
            return std::make_shared<const engine::AnimatorController>(
                engine::AnimatorController::FromJson(r.Load(name), r.FilePath(name), name));
        });
}

}  // namespace app
