#pragma once

#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"
#include "framework/area/GameArea.h"

namespace Corvel {
class GameData;
class PlayerData;
}  // namespace Corvel

// "Buildings": one entry per building of the level, in registry order (BuildID, name, kind,
// position of its delivery zone, Level, Health, HealthMax, Activate, InLight,
// AllBuildingPartCompleted, and Price: the current step as the price panel reads it). A helper
// house adds Pile (pieces on it: Wood, Stone), HasHelper and HelpersWorkingThis.
nlohmann::json BuildingsSection(const Corvel::GameData& game, const Corvel::PlayerData& player,
                                const engine::TypeRegistry& registry);

// Adds the section to the dump once a level is loaded.
void AddConstructionSections(nlohmann::json& dump, const Corvel::DumpContext& context);
