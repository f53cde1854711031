#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The systems of the lit zones (LighthouseSystem, LightChanger, ZoomOutLighthouseUpgrade,
// BiomeSystem) with their authored fields. Needs the graphics types (virtual camera, main light).
void RegisterLighthousesTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump sections.
Corvel::GameArea LighthousesArea();
