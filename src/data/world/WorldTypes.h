#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// Every level entity, unit, their enumerations, the tutorial's markers and the start-up
// systems, with their fields, so that scenes, levels and templates can author them. Needs
// RegisterDataTypes for the player-record types some fields hold (checked by
// TypeRegistry::Validate).
void RegisterWorldTypes(engine::TypeRegistry& registry);

// The data area as the host program lists it: the player-record types (RegisterDataTypes), then
// the world types above, and the dump sections of the units (enemies, helpers, trolleys).
Corvel::GameArea DataArea();
