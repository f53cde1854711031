/*
 * Registers the construction components by name, with two fields of BuildingSystem, and bundles
 * that registration with the dump function into the "construction" area.
 */
#include "construction/ConstructionTypes.h"

#include "construction/BuildingSystem.h"
#include "construction/ConstructionDump.h"
#include "construction/FillZoneTrigger.h"
#include "engine/content/TypeBuilder.h"

void RegisterConstructionTypes(engine::TypeRegistry& registry) {
    registry.Component<BuildingSystem>("BuildingSystem")
        .Field("ResTransitionDuration", &BuildingSystem::ResTransitionDuration)
        .Field("BuildingUpgradeEffect", &BuildingSystem::BuildingUpgradeEffect);
    // Registered without fields, so content has no values to set on it here.
    registry.Component<FillZoneTrigger>("FillZoneTrigger");
}

Corvel::GameArea ConstructionArea() {
    return {"construction", RegisterConstructionTypes, AddConstructionSections};
}
