#pragma once

#include "engine/content/TypeRegistry.h"

// The joystick, the gathering systems, their screens and the hit-effect lifetime, with their
// fields, so that scenes and templates can author them. Needs the framework's UIScreen
// registered first (RegisterFrameworkTypes).
void RegisterGatheringTypes(engine::TypeRegistry& registry);
