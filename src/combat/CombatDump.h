#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// The fallen player's way back and the spawners the dark wakes:
//   "PlayerDeath": {"offset", "respawnLighthouse" (its name, or null when none is active),
//                   "respawnPoint"},
//   "DarkSpawners": {"TimeSpawn", "TimeDestroy", "spawnerCreate" and "spawnerDestroy" (spawner
//                    names in list order, null for one the light has taken), "spawners": per
//                    spawner of the level {"name", "position", "DarnkensEnemies" (entries, killed
//                    ones included), "alive" (of those, still standing), "MaxEnemiesCount",
//                    "TimePassedForDarknesSpawn", "TimePassedForDarknesDestroy"}};
// each null when the scene has no such system or the game has not started.
void AddCombatSections(nlohmann::json& dump, const Corvel::DumpContext& context);
