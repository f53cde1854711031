#pragma once

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"

namespace app {

// Every component, record and enumeration the content and the save may name.
void RegisterAllTypes(engine::TypeRegistry& registry);
// How each asset kind other than templates is read from the content folder.
void RegisterAllLoaders(engine::Resources& resources);

}  // namespace app
