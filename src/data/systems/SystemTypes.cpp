/*
 * Registers the two start-up systems by name, and exposes DefenseArrow as a field so that content
 * can set it.
 */
#include "data/systems/SystemTypes.h"

#include "data/systems/InitializeSystem.h"
#include "data/systems/LoadingSystem.h"
#include "data/world/SideArrowScreen.h"
#include "engine/content/TypeBuilder.h"

void RegisterStartupSystemTypes(engine::TypeRegistry& registry) {
    registry.Component<LoadingSystem>("LoadingSystem");
    registry.Component<InitializeSystem>("InitializeSystem")
        .Field("DefenseArrow", &InitializeSystem::DefenseArrow);
}
