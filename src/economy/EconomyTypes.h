#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The market, upgrade and loot systems, the upgrade screen and its buttons, and the point the
// item window shows a tool at, with their fields. Needs the framework's UIScreen and the engine's
// UI types registered first.
void RegisterEconomyTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump sections.
Corvel::GameArea EconomyArea();
