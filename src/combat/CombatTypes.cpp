#include "combat/CombatTypes.h"

#include "combat/PlayerDeathSystem.h"
#include "engine/content/TypeBuilder.h"

void RegisterCombatTypes(engine::TypeRegistry& registry) {
    registry.Component<PlayerDeathSystem>("PlayerDeathSystem")
        .Field("offset", &PlayerDeathSystem::offset);
}
