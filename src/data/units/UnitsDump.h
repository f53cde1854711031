#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

// The dump's sections of the island's moving parts:
//   "Enemies": [{"name", "position", "Health", "HealthMaximum", "wave"}, ...] for every enemy
//     switched on in the scene; "wave" is true for the members of the running attack wave;
//   "Helpers": [{"name", "ID", "HelperState" by name, "position", "carried" (pieces on its back),
//     "house" (its house's name)}, ...] in Level.Helpers;
//   "Trolleys": [{"name", "position" of its boarding zone}, ...] in Level.Trolleys.
// A section is null before the game has started.
void AddUnitsSections(nlohmann::json& dump, const Corvel::DumpContext& context);
