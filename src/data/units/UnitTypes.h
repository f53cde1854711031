#pragma once

#include "engine/content/TypeRegistry.h"

// The units, their parts and enumerations (part of RegisterWorldTypes).
void RegisterUnitTypes(engine::TypeRegistry& registry);
