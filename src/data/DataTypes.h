#pragma once

#include "engine/content/TypeRegistry.h"

// The player record, the tuning configuration and their enumerations.
void RegisterDataTypes(engine::TypeRegistry& registry);
