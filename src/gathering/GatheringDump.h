#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// The player and the resource spots of the running game, for the state dump:
//   "Player": {"position": [x, y, z], "rotation": [ex, ey, ez], "Health", "HealthMaximum",
//              "InSafeZone", "Miner": {"Axe", "Pick", "Sword"} (tools shown),
//              "animator": {parameter: value, ...}}
//   "ResourceSpots": [{"name", "position", "SpotValue", "SpotMaxValue", "resource"}, ...]
// Each is null while the game has no player or level.
nlohmann::json DumpPlayer(const Corvel::DumpContext& context);
nlohmann::json DumpResourceSpots(const Corvel::DumpContext& context);

// Adds both sections to a dump.
void AddGatheringSections(nlohmann::json& dump, const Corvel::DumpContext& context);
