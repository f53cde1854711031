#pragma once

#include "engine/content/TypeRegistry.h"

// LoadingSystem and InitializeSystem (part of RegisterWorldTypes).
void RegisterStartupSystemTypes(engine::TypeRegistry& registry);
