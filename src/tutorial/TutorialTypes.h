#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The tutorial's system. The Tutorial component and the ground pointer it runs are level
// entities, registered with the world types.
void RegisterTutorialTypes(engine::TypeRegistry& registry);

// The area as the host program lists it: the registration above and its dump section.
Corvel::GameArea TutorialArea();
