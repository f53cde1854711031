#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// BuildingSystem with its authored fields, and the fill zones' trigger.
void RegisterConstructionTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump sections.
Corvel::GameArea ConstructionArea();
