#pragma once

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"

namespace Corvel {

// The framework's components for scenes: root, installers, states, screens, listeners.
void RegisterFrameworkTypes(engine::TypeRegistry& registry);
// Reads GameConfig assets strictly from content (Config/GameConfig.json).
void RegisterFrameworkLoaders(engine::Resources& resources);

}  // namespace Corvel
