#pragma once

#include "engine/content/TypeRegistry.h"

// BuildingSystem with its authored fields, and the fill zones' trigger.
void RegisterConstructionTypes(engine::TypeRegistry& registry);
