#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The joystick, the gathering systems, their screens and the hit-effect lifetime, with their
// fields, so that scenes and templates can author them. Needs the framework's UIScreen
// registered first (RegisterFrameworkTypes).
void RegisterGatheringTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump sections.
Corvel::GameArea GatheringArea();
