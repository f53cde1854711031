#pragma once

#include "engine/content/TypeRegistry.h"

// The helper systems (HelperStateMachineSystem, InvateHelperSystem) and the nickname source.
void RegisterHelpersTypes(engine::TypeRegistry& registry);
