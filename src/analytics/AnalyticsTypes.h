#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The analytics wrapper component, so that a scene can carry one with its log switch.
void RegisterAnalyticsTypes(engine::TypeRegistry& registry);

// The area as the host program lists it (no dump sections: the outbox is its record).
Corvel::GameArea AnalyticsArea();
