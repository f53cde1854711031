/*
 * Ties the defense system's component registration and its dump sections together into one area
 * that the host program can list.
 */
#include "lighthouses/defense/DefenseTypes.h"

#include "engine/content/TypeBuilder.h"
#include "lighthouses/defense/DefenseDump.h"
#include "lighthouses/defense/DefenseLighthouseEventSystem.h"

void RegisterDefenseTypes(engine::TypeRegistry& registry) {
    registry.Component<DefenseLighthouseEventSystem>("DefenseLighthouseEventSystem");
}

Corvel::GameArea DefenseArea() {
    return {"defense", RegisterDefenseTypes, AddDefenseSections};
}
