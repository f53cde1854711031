#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The lighthouse defense event (DefenseLighthouseEventSystem).
void RegisterDefenseTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump sections.
Corvel::GameArea DefenseArea();
