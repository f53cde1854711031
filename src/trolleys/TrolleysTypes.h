#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The trolley system.
void RegisterTrolleysTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump section.
Corvel::GameArea TrolleysArea();
