#pragma once

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

// The combat systems (DamageSystem, EnemySpawnerSystem, EnemyStateSystem, PlayerAttackSystem,
// PlayerDeathSystem, DarkSpawnerEnemy) and LookAtCameraComponent, with their authored fields.
void RegisterCombatTypes(engine::TypeRegistry& registry);

// The area as the host program lists it; its enemies show in the units' dump section, the
// respawn and the darkness spawners in its own (CombatDump.h).
Corvel::GameArea CombatArea();
