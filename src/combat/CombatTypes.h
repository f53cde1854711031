#pragma once

#include "engine/content/TypeRegistry.h"

// The combat systems (DamageSystem, EnemySpawnerSystem, EnemyStateSystem, PlayerAttackSystem,
// PlayerDeathSystem, DarkSpawnerEnemy) and LookAtCameraComponent, with their authored fields.
void RegisterCombatTypes(engine::TypeRegistry& registry);
