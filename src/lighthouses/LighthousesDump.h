#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"

namespace Corvel {
class GameData;
}

// "Lighthouses": name, position, IsMain, BuildID, level, radius (the lit zone's world radius now).
nlohmann::json LighthousesSection(const Corvel::GameData& game);

// Adds the section to the dump once a level is loaded.
void AddLighthousesSections(nlohmann::json& dump, const Corvel::DumpContext& context);
