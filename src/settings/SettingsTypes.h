#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The settings menu, the settings panel, the link button and the sound system, with their
// fields. Needs the engine's UI types registered first.
void RegisterSettingsTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump section.
Corvel::GameArea SettingsArea();
