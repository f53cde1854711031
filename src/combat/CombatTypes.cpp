/*
 * Registers the combat component types and bundles them as an area. CombatArea hands out the
 * area's name with pointers to RegisterCombatTypes and AddCombatSections, so neither runs until
 * whoever receives the area calls it.
 */
#include "combat/CombatTypes.h"

#include "combat/CombatDump.h"
#include "combat/DamageSystem.h"
#include "combat/DarkSpawnerEnemy.h"
#include "combat/EnemySpawnerSystem.h"
#include "combat/EnemyStateSystem.h"
#include "combat/LookAtCameraComponent.h"
#include "combat/PlayerAttackSystem.h"
#include "combat/PlayerDeathSystem.h"
#include "engine/content/TypeBuilder.h"

void RegisterCombatTypes(engine::TypeRegistry& registry) {
    registry.Component<DamageSystem>("DamageSystem");
    registry.Component<EnemySpawnerSystem>("EnemySpawnerSystem")
        .Field("biome1Mat", &EnemySpawnerSystem::biome1Mat)
        .Field("biome2Mat", &EnemySpawnerSystem::biome2Mat)
        .Field("biome3Mat", &EnemySpawnerSystem::biome3Mat);
    registry.Component<EnemyStateSystem>("EnemyStateSystem");
    registry.Component<PlayerAttackSystem>("PlayerAttackSystem");
    registry.Component<PlayerDeathSystem>("PlayerDeathSystem")
        .Field("offset", &PlayerDeathSystem::offset);
    // Only the two timings are registered; the spawner lists and the EnemySpawnerSystem handle are
    // filled at run time by the trigger handlers and OnInit.
    registry.Component<DarkSpawnerEnemy>("DarkSpawnerEnemy")
        .Field("TimeSpawn", &DarkSpawnerEnemy::TimeSpawn)
        .Field("TimeDestroy", &DarkSpawnerEnemy::TimeDestroy);
    registry.Component<LookAtCameraComponent>("LookAtCameraComponent")
        .Field("lateUpdate", &LookAtCameraComponent::lateUpdate);
}

Corvel::GameArea CombatArea() {
    return {"combat", RegisterCombatTypes, AddCombatSections};
}
