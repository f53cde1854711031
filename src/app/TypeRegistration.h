#pragma once

#include "engine/content/TypeRegistry.h"

namespace app {

// Every component, record and enumeration the content and the save may name.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace app
