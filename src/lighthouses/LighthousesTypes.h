#pragma once

#include "engine/content/TypeRegistry.h"

// The systems of the lit zones (LighthouseSystem, LightChanger, ZoomOutLighthouseUpgrade,
// BiomeSystem) with their authored fields. Needs the graphics types (virtual camera, main light).
void RegisterLighthousesTypes(engine::TypeRegistry& registry);
