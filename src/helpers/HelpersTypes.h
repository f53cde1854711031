#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The helper systems (HelperStateMachineSystem, InvateHelperSystem) and the nickname source.
void RegisterHelpersTypes(engine::TypeRegistry& registry);

// The area as the host program lists it. Its state shows in the Helpers and Buildings sections.
Corvel::GameArea HelpersArea();
