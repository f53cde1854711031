#pragma once

#include "engine/content/TypeRegistry.h"

// The combat systems with their authored fields.
void RegisterCombatTypes(engine::TypeRegistry& registry);
